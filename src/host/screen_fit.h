#pragma once

#include <QRect>
#include <QSize>

class QScreen;

namespace host {

/// Where a window whose frame would be `wanted` goes on a screen whose free area (without
/// panels) is `available`: where it is if it fits, otherwise moved just far enough to fit, and
/// only where the area is smaller than the window, cut to the area's size.
QRect fitToScreen(const QRect& wanted, const QRect& available);

/// The most device pixels per layout pixel the drawing is ever made at, whatever the display.
inline constexpr int maxDrawingScale = 8;

/// The whole number of device pixels per layout pixel to make the drawing at for a display of
/// `devicePixelRatio` whose screen has `screenPixels` device pixels: the nearest whole number,
/// but no more than `maxDrawingScale` and never so many that the drawing has more pixels than
/// the screen, as it is never all seen at once then; at least 1.
int drawingScale(qreal devicePixelRatio, QSize screenPixels);

/// The same for a screen as it is now.
int drawingScale(const QScreen& screen);

/// The screen that shows the point `at`, or else the primary one; none where the platform has
/// no screen at all.
QScreen* screenShowing(QPoint at);

} // namespace host
