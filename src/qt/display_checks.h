#pragma once

namespace qt {

/// Ends the program at once with exit code 1 and the one line "citac: cannot open the display:
/// " followed by `reason` on stderr.
[[noreturn]] void exitCannotOpenDisplay(const char* reason);

/// Ends the program in the same way where the platform Qt opened has no screen to show a window
/// on (a framebuffer platform without a framebuffer); Qt itself would abort.
void requireScreen();

/// From now on, where the display is one Qt cannot paint on (a palette of 256 colours), says so
/// in one line instead of Qt's warnings for every paint of every widget.
void reportUnpaintableDisplayOnce();

} // namespace qt
