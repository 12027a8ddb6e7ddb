#pragma once

#include "model/compositor.h"
#include "model/element_model.h"

#include "layout/element_rows.h"
#include "layout/picture.h"

#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

#include <span>
#include <string_view>

namespace qt {

/// The font of a button: the face that stands in for "MS Sans Serif" (DejaVu Sans, which has
/// the Czech letters and is close in size) at the stored pixel height. It is the model's
/// embedded face, made known to Qt on the first call, so that the buttons' captions come from
/// the bytes the drawing's texts do, whatever fonts are installed.
QFont elementFont(layout::Font stored);

QString toQString(std::string_view text);
QColor toQColor(layout::Rgb rgb);
QRect toQRect(const layout::Rect& rect);

/// Shows an element model in an image of the drawing's size: the model's compositor paints the
/// whole frame, texts included, straight into the image's pixels. The window only shows this
/// image.
///
/// On a dense display the image has `scale` device pixels per layout pixel in each direction:
/// every picture pixel becomes a sharp `scale` × `scale` block, and texts are rasterised at the
/// image's own resolution. Areas are always given in layout pixels.
class ElementPainter {
public:
    /// Throws std::runtime_error where there is not enough memory for the image.
    explicit ElementPainter(const model::ElementModel& elements, int scale = 1);

    const QImage& image() const { return m_image; }
    int scale() const { return m_scale; }
    /// The drawing's size in layout pixels, whatever the scale.
    QSize size() const;

    /// Makes a new image at `scale` and paints all of it; the same scale changes nothing. Where
    /// there is not enough memory for the new image, the old one stays and this returns false.
    bool setScale(int scale);

    /// Repaints everything inside `area` from the background up; nothing outside it changes.
    void paint(const QRect& area);
    /// The same for each area in turn: what one handler changed.
    void paint(std::span<const layout::Rect> areas);
    void paintAll() { paint(QRect(QPoint(0, 0), size())); }

private:
    model::Compositor m_compositor;
    int m_scale = 1;
    QImage m_image;
};

} // namespace qt
