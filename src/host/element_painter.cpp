#include "element_painter.h"

#include "layout/window_layout.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace host {

QFont elementFont(layout::FontSpec stored) {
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
    layout::FontSpec key;
    QFont font;
    QFontMetrics metrics;
    // The digits go back and forth between a few captions, and shaping a text is far dearer
    // than the rest of a click; the count's ever new captions are kept from filling it.
    std::unordered_map<std::string, int> widths;
};

CachedFont& cached(layout::FontSpec stored) {
    static std::vector<std::unique_ptr<CachedFont>> fonts;
    for (const auto& entry : fonts)
        if (entry->key.pixelHeight == stored.pixelHeight && entry->key.bold == stored.bold)
            return *entry;
    const QFont font = elementFont(stored);
    fonts.push_back(std::make_unique<CachedFont>(CachedFont{stored, font, QFontMetrics(font), {}}));
    return *fonts.back();
}

const QFont& cachedFont(layout::FontSpec stored) {
    return cached(stored).font;
}

bool isEmpty(const layout::Rect& rect) {
    return rect.width <= 0 || rect.height <= 0;
}

layout::Rect boundingBox(const layout::Rect& a, const layout::Rect& b) {
    const int left = std::min(a.x, b.x);
    const int top = std::min(a.y, b.y);
    return {left, top, std::max(a.x + a.width, b.x + b.width) - left,
            std::max(a.y + a.height, b.y + b.height) - top};
}

layout::Rect intersection(const layout::Rect& a, const layout::Rect& b) {
    const int left = std::max(a.x, b.x);
    const int top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.width, b.x + b.width);
    const int bottom = std::min(a.y + a.height, b.y + b.height);
    return {left, top, right - left, bottom - top};
}

} // namespace

model::TextMeasure qtTextMeasure() {
    return [](std::string_view caption, layout::FontSpec font) {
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

int wholeScale(qreal devicePixelRatio) {
    return std::max(1, qRound(devicePixelRatio));
}

ElementPainter::ElementPainter(const model::ElementModel& elements, int scale)
    : m_model(elements) {
    setScale(scale);
}

QSize ElementPainter::size() const {
    return QSize(layout::windowSpec().drawingWidth, layout::windowSpec().drawingHeight);
}

void ElementPainter::setScale(int scale) {
    scale = std::max(1, scale);
    if (scale == m_scale && !m_image.isNull())
        return;
    m_scale = scale;
    m_image = QImage(size() * scale, QImage::Format_RGB32);
    m_image.setDevicePixelRatio(scale);
    paintAll();
}

void ElementPainter::paint(const QRect& area) {
    const layout::Rect one{area.x(), area.y(), area.width(), area.height()};
    paint(std::span(&one, 1));
}

void ElementPainter::paint(std::span<const layout::Rect> areas) {
    // Every area is filled first and then every element is drawn into the areas it meets, in
    // paint order: each pixel ends as the topmost visible element over it, as if each area were
    // painted on its own, but each element is looked at once.
    const layout::Rect drawing{0, 0, size().width(), size().height()};
    m_clips.clear();
    layout::Rect bounds{0, 0, 0, 0};
    for (const layout::Rect& area : areas) {
        const layout::Rect clip = intersection(area, drawing);
        if (isEmpty(clip))
            continue;
        fill(m_image, clip, layout::windowSpec().background);
        bounds = m_clips.empty() ? clip : boundingBox(bounds, clip);
        m_clips.push_back(clip);
    }
    if (m_clips.empty())
        return;

    // Pictures and the background are copied straight into the image; a painter is opened only
    // when a text has to be drawn.
    std::optional<QPainter> textPainter;
    for (const model::ElementModel::Element& element : m_model.paintOrder()) {
        if (const auto* pic = std::get_if<const model::PictureElement*>(&element)) {
            const model::PictureElement& p = **pic;
            if (!p.isVisible() || isEmpty(intersection(p.drawnPart(), bounds)))
                continue;
            const QImage* image = nullptr;
            for (const layout::Rect& clip : m_clips) {
                const layout::Rect part = intersection(p.drawnPart(), clip);
                if (isEmpty(part))
                    continue;
                if (!image)
                    image = &pictureImage(p.pictureId());
                copyPixels(m_image, p.rect(), *image, part);
            }
            continue;
        }
        const model::TextElement& t = *std::get<const model::TextElement*>(element);
        if (!t.isVisible() || isEmpty(intersection(t.rect(), bounds)))
            continue;
        for (const layout::Rect& clip : m_clips) {
            const layout::Rect textClip = intersection(t.rect(), clip);
            if (isEmpty(textClip))
                continue;
            if (!textPainter)
                textPainter.emplace(&m_image);
            textPainter->setClipRect(toQRect(textClip));
            drawText(*textPainter, t);
        }
    }
}

const QImage& ElementPainter::pictureImage(layout::PictureId id) {
    static std::array<std::optional<QImage>, layout::pictureCount> cache;
    std::optional<QImage>& slot = cache.at(std::size_t(id));
    if (!slot)
        slot = toImage(layout::picture(id));
    return *slot;
}

QImage ElementPainter::toImage(const layout::Picture& picture) {
    QImage image(picture.width(), picture.height(), QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const layout::Rgb p = picture.pixel(x, y);
            line[x] = qRgb(p.r, p.g, p.b);
        }
    }
    return image;
}

void ElementPainter::drawPicture(QImage& target, const layout::Rect& rect, const QImage& picture,
                                 const layout::Rect& clip) {
    const layout::Rect drawn{rect.x, rect.y, std::min(rect.width, picture.width()),
                             std::min(rect.height, picture.height())};
    const layout::Rect part = intersection(drawn, clip);
    if (!isEmpty(part))
        copyPixels(target, rect, picture, part);
}

void ElementPainter::copyPixels(QImage& target, const layout::Rect& rect, const QImage& picture,
                                const layout::Rect& part) {
    // Every picture pixel replaces what lies beneath, enlarged to a whole block on a dense
    // display, never smoothed or blended.
    const int scale = int(target.devicePixelRatio());
    const qsizetype targetLine = target.bytesPerLine();
    const qsizetype pictureLine = picture.bytesPerLine();
    uchar* const targetBits = target.bits();
    const uchar* const pictureBits = picture.constBits();
    const std::size_t rowBytes = std::size_t(part.width) * sizeof(QRgb);
    for (int y = part.y; y <= part.bottom(); ++y) {
        const auto* source =
            reinterpret_cast<const QRgb*>(pictureBits + (y - rect.y) * pictureLine) +
            (part.x - rect.x);
        auto* first = reinterpret_cast<QRgb*>(targetBits + y * scale * targetLine) + part.x * scale;
        if (scale == 1) {
            std::memcpy(first, source, rowBytes);
            continue;
        }
        for (int x = 0; x < part.width; ++x)
            std::fill_n(first + x * scale, scale, source[x]);
        for (int row = 1; row < scale; ++row)
            std::memcpy(reinterpret_cast<uchar*>(first) + row * targetLine, first,
                        rowBytes * std::size_t(scale));
    }
}

void ElementPainter::fill(QImage& target, const layout::Rect& area, layout::Rgb colour) {
    const int scale = int(target.devicePixelRatio());
    const QRgb pixel = qRgb(colour.r, colour.g, colour.b);
    for (int y = area.y * scale; y < (area.y + area.height) * scale; ++y)
        std::fill_n(reinterpret_cast<QRgb*>(target.scanLine(y)) + area.x * scale,
                    area.width * scale, pixel);
}

void ElementPainter::drawText(QPainter& painter, const model::TextElement& text) {
    const QRect rect = toQRect(text.rect());
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    if (!text.isTransparent())
        painter.fillRect(rect, toQColor(layout::windowSpec().background));
    painter.setFont(cachedFont(text.font()));
    painter.setPen(toQColor(text.colour()));
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     toQString(text.caption()));
    painter.restore();
}

} // namespace host
