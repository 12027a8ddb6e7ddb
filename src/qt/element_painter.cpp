#include "element_painter.h"

#include "layout/window_layout.h"
#include "model/text_face.h"

#include <QByteArray>
#include <QFontDatabase>

#include <algorithm>
#include <stdexcept>
#include <string>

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
    m_compositor.paint(target, areas);
}

} // namespace qt
