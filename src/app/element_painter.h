#pragma once

#include "element_model.h"

#include "layout/element_rows.h"
#include "layout/picture.h"

#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

#include <string_view>

class QPainter;

namespace app {

/// The face that stands in for "MS Sans Serif": it has the Czech letters and is close in size.
inline constexpr const char* textFace = "DejaVu Sans";

/// The font of a text element or button: the substitute face at the stored pixel height.
QFont elementFont(layout::FontSpec stored);

/// Caption widths in the font the painter draws with, so a text element is exactly as wide as
/// its caption on screen.
TextMeasure qtTextMeasure();

QString toQString(std::string_view text);
QColor toQColor(layout::Rgb rgb);
QRect toQRect(const layout::Rect& rect);

/// The whole number of device pixels per layout pixel for a display's device pixel ratio: the
/// nearest one, and never less than 1.
int wholeScale(qreal devicePixelRatio);

/// Paints an element model into an image of the drawing's size: the window background, then
/// every visible element in paint order. The window only shows this image.
///
/// On a dense display the image has `scale` device pixels per layout pixel in each direction:
/// every picture pixel becomes a sharp `scale` × `scale` block, and texts are drawn at the
/// image's own resolution. Areas are always given in layout pixels.
class ElementPainter {
public:
    explicit ElementPainter(const ElementModel& model, int scale = 1);

    const QImage& image() const { return m_image; }
    int scale() const { return m_scale; }
    /// The drawing's size in layout pixels, whatever the scale.
    QSize size() const;

    /// Makes a new image at `scale` and paints all of it; the same scale changes nothing.
    void setScale(int scale);

    /// Repaints everything inside `area` from the background up; nothing outside it changes.
    void paint(const QRect& area);
    void paintAll() { paint(QRect(QPoint(0, 0), size())); }

    /// A catalogue picture as an image, converted on first use and shared by every element.
    static const QImage& pictureImage(layout::PictureId id);
    static QImage toImage(const layout::Picture& picture);

    /// Draws `picture` with its top-left pixel on the rectangle's, unstretched and clipped to
    /// the rectangle; the part of the rectangle the picture does not reach is left as it is. A
    /// scaling painter enlarges it pixel by pixel, never smoothed.
    static void drawPicture(QPainter& painter, const layout::Rect& rect, const QImage& picture);
    /// Draws a text element: an opaque one fills its rectangle with the window colour first.
    static void drawText(QPainter& painter, const TextElement& text);

private:
    const ElementModel& m_model;
    int m_scale = 1;
    QImage m_image;
};

} // namespace app
