#pragma once

namespace qt {

/// Tells a screen reader again which window is active and what has the focus once Qt's
/// accessibility bridge has reached the accessibility bus. Qt joins that bus in the background;
/// where the window became active before, the screen reader never heard of it and stays silent
/// until the user switches windows. Call it once, before the window is shown.
void tellActiveWindowToLateScreenReaders();

} // namespace qt
