#include "element_painter.h"

#include "layout/window_layout.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace host {

QFont elementFont(layout::Font stored) {
    QFont font(QString::fromLatin1(textFace));
    font.setPixelSize(stored.pixelHeight);
    font.setBold(stored.bold);
    // The captions must come out in this face; a silent fallback would change every width.
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

namespace {

// A window uses three fonts; making a font or its metrics anew costs more than drawing a digit.
struct CachedFont {
    layout::Font key;
    QFont font;
    QFontMetrics metrics;
    // The digits go back and forth between a few captions, and shaping a text is far dearer
    // than the rest of a click; the count's ever new captions are kept from filling it.
    std::unordered_map<std::string, int> widths;
};

CachedFont& cached(layout::Font stored) {
    static std::vector<std::unique_ptr<CachedFont>> fonts;
    for (const auto& entry : fonts)
        if (entry->key.pixelHeight == stored.pixelHeight && entry->key.bold == stored.bold)
            return *entry;
    const QFont font = elementFont(stored);
    fonts.push_back(std::make_unique<CachedFont>(CachedFont{stored, font, QFontMetrics(font), {}}));
    return *fonts.back();
}

const QFont& cachedFont(layout::Font stored) {
    return cached(stored).font;
}

} // namespace

model::TextMeasure qtTextMeasure() {
    return [](std::string_view caption, layout::Font font) {
        CachedFont& entry = cached(font);
        const std::string key(caption);
        if (const auto known = entry.widths.find(key); known != entry.widths.end())
            return known->second;
        if (entry.widths.size() >= 64)
            entry.widths.clear();
        const int width = entry.metrics.horizontalAdvance(toQString(caption));
        entry.widths.emplace(key, width);
        return width;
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

ElementPainter::ElementPainter(const model::ElementModel& elements, int scale)
    : m_compositor(elements) {
    if (!setScale(scale)) {
        const QSize pixels = size() * std::max(1, scale);
        throw std::runtime_error("Not enough memory for a drawing of " +
                                 std::to_string(pixels.width()) + " × " +
                                 std::to_string(pixels.height()) + " pixels");
    }
}

QSize ElementPainter::size() const {
    return QSize(layout::windowLayout().drawingWidth, layout::windowLayout().drawingHeight);
}

bool ElementPainter::setScale(int scale) {
    scale = std::max(1, scale);
    if (scale == m_scale && !m_image.isNull())
        return true;
    QImage image(size() * scale, QImage::Format_RGB32);
    // Qt gives a null image where the memory is not to be had.
    if (image.isNull())
        return false;
    m_scale = scale;
    m_image = std::move(image);
    m_image.setDevicePixelRatio(scale);
    paintAll();
    return true;
}

void ElementPainter::paint(const QRect& area) {
    const layout::Rect one{area.x(), area.y(), area.width(), area.height()};
    paint(std::span(&one, 1));
}

void ElementPainter::paint(std::span<const layout::Rect> areas) {
    // bits() first gives its own pixels to a copy of the image that someone still holds, so the
    // compositor's writes never reach that copy. Where that copy cannot be made, bits() is null
    // and the drawing stays as it was.
    uchar* const pixels = m_image.bits();
    if (!pixels)
        return;
    const model::PixelBuffer target{reinterpret_cast<std::uint32_t*>(pixels),
                                    m_image.bytesPerLine() / qsizetype(sizeof(std::uint32_t)),
                                    m_scale, model::PixelFormat::Xrgb32};
    m_compositor.paint(target, areas, *this);
    m_textPainter.reset();
}

void ElementPainter::drawText(const model::TextElement& text, const layout::Rect& clip) {
    if (!m_textPainter)
        m_textPainter.emplace(&m_image);
    m_textPainter->setClipRect(toQRect(clip));
    drawText(*m_textPainter, text);
}

void ElementPainter::drawText(QPainter& painter, const model::TextElement& text) {
    const QRect rect = toQRect(text.rect());
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    if (!text.isTransparent())
        painter.fillRect(rect, toQColor(layout::windowLayout().background));
    painter.setFont(cachedFont(text.font()));
    painter.setPen(toQColor(text.colour()));
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     toQString(text.caption()));
    painter.restore();
}

} // namespace host
