#pragma once

#include "model/element_model.h"

#include "layout/element_rows.h"
#include "layout/picture.h"

#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

#include <span>
#include <string_view>
#include <vector>

class QPainter;

namespace host {

/// The face that stands in for "MS Sans Serif": it has the Czech letters and is close in size.
inline constexpr const char* textFace = "DejaVu Sans";

/// The font of a text element or button: the substitute face at the stored pixel height.
QFont elementFont(layout::FontSpec stored);

/// Caption widths in the font the painter draws with, so a text element is exactly as wide as
/// its caption on screen.
model::TextMeasure qtTextMeasure();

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
    explicit ElementPainter(const model::ElementModel& elements, int scale = 1);

    const QImage& image() const { return m_image; }
    int scale() const { return m_scale; }
    /// The drawing's size in layout pixels, whatever the scale.
    QSize size() const;

    /// Makes a new image at `scale` and paints all of it; the same scale changes nothing.
    void setScale(int scale);

    /// Repaints everything inside `area` from the background up; nothing outside it changes.
    void paint(const QRect& area);
    /// The same for each area in turn: what one handler changed.
    void paint(std::span<const layout::Rect> areas);
    void paintAll() { paint(QRect(QPoint(0, 0), size())); }

    /// A catalogue picture as an image, converted on first use and shared by every element.
    static const QImage& pictureImage(layout::PictureId id);
    static QImage toImage(const layout::Picture& picture);

    /// Copies `picture` into `target` with its top-left pixel on the rectangle's, unstretched and
    /// clipped to the rectangle and to `clip`; the part of the rectangle the picture does not
    /// reach is left as it is. On an image of a whole device pixel ratio every picture pixel
    /// becomes a block of that size.
    static void drawPicture(QImage& target, const layout::Rect& rect, const QImage& picture,
                            const layout::Rect& clip);
    /// Draws a text element: an opaque one fills its rectangle with the window colour first.
    static void drawText(QPainter& painter, const model::TextElement& text);

private:
    /// Copies the `part` (in layout pixels) of a picture whose top-left lies on the rectangle's.
    static void copyPixels(QImage& target, const layout::Rect& rect, const QImage& picture,
                           const layout::Rect& part);
    /// Fills an area, given in layout pixels, with one colour.
    static void fill(QImage& target, const layout::Rect& area, layout::Rgb colour);

    const model::ElementModel& m_model;
    int m_scale = 1;
    QImage m_image;
    // The areas of the current repaint, kept so that a repaint allocates nothing.
    std::vector<layout::Rect> m_clips;
};

} // namespace host
