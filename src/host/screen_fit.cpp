#include "screen_fit.h"

#include "layout/window_layout.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace host {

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

int drawingScale(qreal devicePixelRatio, QSize screenPixels) {
    const layout::WindowLayout& stored = layout::windowLayout();
    const double drawingPixels = double(stored.drawingWidth) * stored.drawingHeight;
    const double shownPixels =
        screenPixels.isEmpty() ? 0.0 : double(screenPixels.width()) * screenPixels.height();
    const int byScreen = int(std::sqrt(shownPixels / drawingPixels));
    // Bounded before rounding: the ratio may be any number a user sets.
    const int nearest = qRound(std::min(devicePixelRatio, qreal(maxDrawingScale)));
    return std::max(1, std::min(nearest, byScreen));
}

int drawingScale(const QScreen& screen) {
    return drawingScale(screen.devicePixelRatio(), screen.size() * screen.devicePixelRatio());
}

QScreen* screenShowing(QPoint at) {
    if (QScreen* screen = QGuiApplication::screenAt(at))
        return screen;
    return QGuiApplication::primaryScreen();
}

} // namespace host
