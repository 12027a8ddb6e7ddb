#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

namespace qt {

/// Ends the program at once with exit code 1 and the one line "citac: cannot open the display:
/// " followed by `reason` on stderr.
[[noreturn]] void exitCannotOpenDisplay(const char* reason);

/// While it lives, a display that has not answered after a few seconds ends the program in the
/// same way: Qt waits for its first reply without end, and an X server or compositor that takes
/// the connection and never answers would leave the program hanging with no window and no word.
class DisplayDeadline {
public:
    DisplayDeadline();
    ~DisplayDeadline();
    DisplayDeadline(const DisplayDeadline&) = delete;
    DisplayDeadline& operator=(const DisplayDeadline&) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_answered;
    bool m_done = false;
    std::thread m_watch;
};

/// Ends the program in the same way where the platform Qt opened has no screen to show a window
/// on (a framebuffer platform without a framebuffer); Qt itself would abort.
void requireScreen();

/// From now on, where the display is one Qt cannot paint on (a palette of 256 colours), says so
/// in one line instead of Qt's warnings for every paint of every widget.
void reportUnpaintableDisplayOnce();

} // namespace qt
