#pragma once

#include "model/compositor.h"
#include "model/element_model.h"

#include "layout/element_rows.h"
#include "layout/picture.h"

#include <QFont>
#include <QRect>
#include <QRegion>
#include <QString>

#include <string_view>
#include <vector>

class QPainter;

namespace qt {

/// The font of a button: the face that stands in for "MS Sans Serif" (DejaVu Sans, which has
/// the Czech letters and is close in size) at the stored pixel height. It is the model's
/// embedded face, made known to Qt on the first call, so that the buttons' captions come from
/// the bytes the drawing's texts do, whatever fonts are installed.
QFont elementFont(layout::Font stored);

QString toQString(std::string_view text);
QColor toQColor(layout::Rgb rgb);
QRect toQRect(const layout::Rect& rect);

/// Paints an element model wherever a painter paints: the model's compositor writes the whole
/// frame, texts included, straight into the pixels of the painter's image (a window's backing
/// store, or any image) where that image has `scale` device pixels per layout pixel, so the
/// drawing is held nowhere else.
///
/// On a dense display `scale` is the display's nearest whole number of device pixels per layout
/// pixel: every picture pixel becomes a sharp `scale` × `scale` block, and texts are rasterised
/// at that resolution. Where the painter's ratio is another one (a display whose ratio is not
/// whole, or one too large for the drawing), the part painted is composed at `scale` into an
/// image of its own size and resampled, never smoothed. Areas are always given in layout pixels.
class ElementPainter {
public:
    explicit ElementPainter(const model::ElementModel& elements, int scale = 1);

    int scale() const { return m_scale; }
    /// The drawing's size in layout pixels, whatever the scale.
    QSize size() const;

    /// Returns whether the scale changed, and so everything shown needs painting anew.
    bool setScale(int scale);

    /// Paints everything inside `area` from the background up; nothing outside it changes.
    void paint(QPainter& painter, const QRegion& area);

private:
    bool paintStraight(QPainter& painter, const QRegion& area);
    void paintResampled(QPainter& painter, const QRegion& area);

    model::Compositor m_compositor;
    int m_scale = 1;
    // The rectangles of the current paint, kept so that a paint allocates nothing.
    std::vector<layout::Rect> m_areas;
};

} // namespace qt
