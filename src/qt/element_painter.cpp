#include "element_painter.h"

#include "layout/window_layout.h"
#include "model/text_face.h"

#include <QByteArray>
#include <QFontDatabase>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <span>

namespace qt {

namespace {

void addEmbeddedFaces() {
    for (const bool bold : {false, true}) {
        const std::span<const unsigned char> face = model::embeddedFace(bold);
        // The bytes are the program's own for as long as it runs: Qt may keep them unshared.
        QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
            reinterpret_cast<const char*>(face.data()), qsizetype(face.size())));
    }
}

} // namespace

QFont elementFont(layout::Font stored) {
    [[maybe_unused]] static const bool added = (addEmbeddedFaces(), true);
    QFont font(QString::fromLatin1(model::embeddedFamily()));
    font.setPixelSize(stored.pixelHeight);
    font.setBold(stored.bold);
    // The captions must come out in this face; a silent fallback would change their look.
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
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

namespace {

layout::Rect toLayoutRect(const QRect& rect) {
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

// The 32-bit formats whose pixels the compositor's Xrgb32 is: an opaque pixel is the same
// premultiplied or not. Qt's backing stores use one of them on displays of 24 and 32 bits per
// pixel; others (16 bits, 30 bits) take the resampling path, which converts.
bool holdsXrgb32(QImage::Format format) {
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
           format == QImage::Format_ARGB32_Premultiplied;
}

} // namespace

ElementPainter::ElementPainter(const model::ElementModel& elements, int scale)
    : m_compositor(elements)
    , m_scale(std::max(1, scale)) {}

QSize ElementPainter::size() const {
    return QSize(layout::windowLayout().drawingWidth, layout::windowLayout().drawingHeight);
}

bool ElementPainter::setScale(int scale) {
    scale = std::max(1, scale);
    const bool changed = scale != m_scale;
    m_scale = scale;
    return changed;
}

void ElementPainter::paint(QPainter& painter, const QRegion& area) {
    const QRegion inside = area & QRect(QPoint(0, 0), size());
    if (!inside.isEmpty() && !paintStraight(painter, inside))
        paintResampled(painter, inside);
}

bool ElementPainter::paintStraight(QPainter& painter, const QRegion& area) {
    QPaintEngine* const engine = painter.paintEngine();
    QPaintDevice* const device = engine ? engine->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image)
        return false;
    auto& image = *static_cast<QImage*>(device);
    // bits() would give a shared image pixels of its own, apart from those the painter paints.
    if (!holdsXrgb32(image.format()) || !image.isDetached())
        return false;
    const QTransform toDevice = painter.deviceTransform();
    const qreal originX = toDevice.dx();
    const qreal originY = toDevice.dy();
    if (toDevice.type() > QTransform::TxScale || toDevice.m11() != m_scale ||
        toDevice.m22() != m_scale || originX != std::round(originX) ||
        originY != std::round(originY))
        return false;
    // The compositor writes past the painter's clip, so each area must lie inside it: in a
    // widget's paint event the clip is the widget's part of the backing store to be painted.
    const QRegion allowed = engine->systemClip();
    m_areas.clear();
    for (const QRect& rect : area) {
        const QRect pixels = toDevice.mapRect(rect);
        if (!image.rect().contains(pixels) ||
            (!allowed.isEmpty() && !(QRegion(pixels) - allowed).isEmpty()))
            return false;
        m_areas.push_back(toLayoutRect(rect));
    }
    const model::PixelBuffer target{reinterpret_cast<std::uint32_t*>(image.bits()),
                                    image.bytesPerLine() / qsizetype(sizeof(std::uint32_t)),
                                    m_scale,
                                    model::PixelFormat::Xrgb32,
                                    std::ptrdiff_t(originX),
                                    std::ptrdiff_t(originY)};
    m_compositor.paint(target, m_areas);
    return true;
}

void ElementPainter::paintResampled(QPainter& painter, const QRegion& area) {
    // One image for all of the area, resampled in one go, clipped to the area's own parts.
    const QRect bounds = area.boundingRect();
    // Resampling may read a device pixel beyond the area's edge, which must be the drawing's.
    const QRect held = bounds.adjusted(-1, -1, 1, 1) & QRect(QPoint(0, 0), size());
    const layout::Rect whole = toLayoutRect(held);
    painter.save();
    painter.setClipRegion(area, Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Where there is no memory for the part at the scale, it is made at 1 and enlarged.
    bool drawn = false;
    for (const int scale : {m_scale, 1}) {
        QImage part(held.size() * scale, QImage::Format_RGB32);
        if (part.isNull())
            continue;
        const model::PixelBuffer target{reinterpret_cast<std::uint32_t*>(part.bits()),
                                        part.bytesPerLine() / qsizetype(sizeof(std::uint32_t)),
                                        scale,
                                        model::PixelFormat::Xrgb32,
                                        -std::ptrdiff_t(held.x()) * scale,
                                        -std::ptrdiff_t(held.y()) * scale};
        m_compositor.paint(target, std::span(&whole, 1));
        painter.drawImage(
            bounds, part,
            QRect((bounds.topLeft() - held.topLeft()) * scale, bounds.size() * scale));
        drawn = true;
        break;
    }
    // Not even that: the window colour rather than whatever lay there.
    if (!drawn)
        painter.fillRect(bounds, toQColor(layout::windowLayout().background));
    painter.restore();
}

} // namespace qt
