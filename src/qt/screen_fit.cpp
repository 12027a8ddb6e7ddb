#include "screen_fit.h"

#include "model/drawing_scale.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace qt {

QRect fitToScreen(const QRect& wanted, const QRect& available) {
    if (available.isEmpty())
        return wanted;
    const QSize size = wanted.size().boundedTo(available.size());
    const int x =
        std::clamp(wanted.x(), available.x(), available.x() + available.width() - size.width());
    const int y =
        std::clamp(wanted.y(), available.y(), available.y() + available.height() - size.height());
    return QRect(QPoint(x, y), size);
}

int drawingScale(const QScreen& screen) {
    const QSize pixels = screen.size() * screen.devicePixelRatio();
    return model::drawingScale(screen.devicePixelRatio(), pixels.width(), pixels.height());
}

QScreen* screenShowing(QPoint at) {
    if (QScreen* screen = QGuiApplication::screenAt(at))
        return screen;
    return QGuiApplication::primaryScreen();
}

} // namespace qt
