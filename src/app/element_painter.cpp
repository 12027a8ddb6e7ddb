/*
 * Renders the element model into an image that the painter keeps between calls. setScale allocates
 * that image and fills it through paintAll; later paint calls redraw just the area they are given,
 * walking the model's paint order so that later elements cover earlier ones. Measuring and drawing
 * both take their font from elementFont, which keeps a text's rectangle in step with its glyphs.
 */
#include "element_painter.h"

#include "layout/window_layout.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <array>
#include <optional>

namespace app {

QFont elementFont(layout::FontSpec stored) {
    QFont font(QString::fromLatin1(textFace));
    font.setPixelSize(stored.pixelHeight);
    font.setBold(stored.bold);
    // The captions must come out in this face; a silent fallback would change every width.
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

TextMeasure qtTextMeasure() {
    return [](std::string_view caption, layout::FontSpec font) {
        return QFontMetrics(elementFont(font)).horizontalAdvance(toQString(caption));
    };
}

QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QColor toQColor(layout::Rgb rgb) {
    return QColor(rgb.r, rgb.g, rgb.b);
}

QRect toQRect(const layout::Rect& rect) {
    return QRect(rect.x, rect.y, rect.width, rect.height);
}

int wholeScale(qreal devicePixelRatio) {
    // Ratios 1.4 and 1.5 give 1 and 2; 0.4 rounds to 0 and is raised to 1.
    return std::max(1, qRound(devicePixelRatio));
}

ElementPainter::ElementPainter(const ElementModel& model, int scale)
    : m_model(model) {
    setScale(scale);
}

QSize ElementPainter::size() const {
    return QSize(layout::windowSpec().drawingWidth, layout::windowSpec().drawingHeight);
}

void ElementPainter::setScale(int scale) {
    scale = std::max(1, scale);
    // m_scale already starts at 1, so without the null check a painter constructed at scale 1
    // would never get an image.
    if (scale == m_scale && !m_image.isNull())
        return;
    m_scale = scale;
    m_image = QImage(size() * scale, QImage::Format_RGB32);
    // Has to come before paintAll: it makes painter coordinates layout pixels, so at scale 2 a
    // width of 10 covers 20 image pixels.
    m_image.setDevicePixelRatio(scale);
    paintAll();
}

void ElementPainter::paint(const QRect& area) {
    const QRect clip = area.intersected(QRect(QPoint(0, 0), size()));
    if (clip.isEmpty())
        return;
    QPainter painter(&m_image);
    // A picture's pixels are enlarged, never interpolated, on a dense display.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setClipRect(clip);
    // This wipes the whole clip, so every visible element touching it is drawn again, changed or
    // not.
    painter.fillRect(clip, toQColor(layout::windowSpec().background));
    for (const ElementModel::Element& element : m_model.paintOrder()) {
        if (const auto* pic = std::get_if<const PictureElement*>(&element)) {
            const PictureElement& p = **pic;
            if (p.isVisible() && toQRect(p.drawnPart()).intersects(clip))
                drawPicture(painter, p.rect(), pictureImage(p.pictureId()));
        } else {
            const TextElement& t = *std::get<const TextElement*>(element);
            if (t.isVisible() && toQRect(t.rect()).intersects(clip))
                drawText(painter, t);
        }
    }
}

const QImage& ElementPainter::pictureImage(layout::PictureId id) {
    // One cache serves all painters; its slots never move, so returned references stay valid while
    // the program runs. An id outside the catalogue makes at() throw.
    static std::array<std::optional<QImage>, layout::pictureCount> cache;
    std::optional<QImage>& slot = cache.at(std::size_t(id));
    if (!slot)
        slot = toImage(layout::picture(id));
    return *slot;
}

QImage ElementPainter::toImage(const layout::Picture& picture) {
    QImage image(picture.width(), picture.height(), QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        // Format_RGB32 keeps each pixel as one 32-bit QRgb, which allows writing the row directly.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const layout::Rgb p = picture.pixel(x, y);
            line[x] = qRgb(p.r, p.g, p.b);
        }
    }
    return image;
}

void ElementPainter::drawPicture(QPainter& painter, const layout::Rect& rect,
                                 const QImage& picture) {
    // A 16-wide picture in a 20-wide rectangle draws 16 columns; in a 10-wide one, its first 10.
    const int width = std::min(rect.width, picture.width());
    const int height = std::min(rect.height, picture.height());
    if (width <= 0 || height <= 0)
        return;
    // Copy the pixels as they are: no smoothing, no blending.
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(rect.x, rect.y), picture, QRect(0, 0, width, height));
    painter.restore();
}

void ElementPainter::drawText(QPainter& painter, const TextElement& text) {
    const QRect rect = toQRect(text.rect());
    painter.save();
    // Intersecting keeps the clip set by paint; replacing it would let the text spill outside the
    // repainted area.
    painter.setClipRect(rect, Qt::IntersectClip);
    if (!text.isTransparent())
        painter.fillRect(rect, toQColor(layout::windowSpec().background));
    painter.setFont(elementFont(text.font()));
    painter.setPen(toQColor(text.colour()));
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     toQString(text.caption()));
    painter.restore();
}

} // namespace app
