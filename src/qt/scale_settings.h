#pragma once

namespace qt {

/// Before Qt starts: removes the scale settings (QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS) whose
/// factors are no positive finite number, such as 0, -1, nan or inf. Qt ignores one that is not
/// a number at all ("abc") but takes these, and then cannot make the window (X refuses its
/// size) or crashes in its first paint; they are ignored in the same way. A factor below 1 is
/// raised to 1: the drawing is made of whole device pixels, at least one per pixel, and in a
/// window shrunk below that only its top left part would show, without the buttons.
void settleScaleSettings();

/// Once Qt has started: ends the program with exit code 1 and one line on stderr where the
/// screen's device pixels per pixel, whatever set them (the factors above, QT_FONT_DPI), make one
/// of its pixels larger than the screen. (Qt 6.4 takes no font resolution for fewer than one.)
void requireUsableScale();

} // namespace qt
