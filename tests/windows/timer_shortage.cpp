// The Windows program on a system that hands out no timer: the counter's window class shown by
// the Win32 host, whose timers all fail to start, as SetTimer does when the desktop has no more.
#include "windows/application.h"

#include "citac/tform1.h"
#include "model/text_face.h"
#include "model/timer.h"

#include <memory>

namespace {

class NoTimers : public model::TimerBackend {
public:
    bool start(int, std::function<void()>) override { return false; }
    void stop() override {}
};

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    NoTimers timers;
    return windows::runWindow(instance, showCommand, [&timers] {
        return std::make_unique<citac::TForm1>(model::faceTextMeasure(), timers);
    });
}
