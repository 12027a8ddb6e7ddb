#pragma once

#include <QRect>

class QScreen;

namespace qt {

/// Where a window whose frame would be `wanted` goes on a screen whose free area (without
/// panels) is `available`: where it is if it fits, otherwise moved just far enough to fit, and
/// only where the area is smaller than the window, cut to the area's size.
QRect fitToScreen(const QRect& wanted, const QRect& available);

/// The whole number of device pixels per layout pixel to make the drawing at on `screen` as it
/// is now (model::drawingScale).
int drawingScale(const QScreen& screen);

/// The screen that shows the point `at`, or else the primary one; none where the platform has
/// no screen at all.
QScreen* screenShowing(QPoint at);

} // namespace qt
