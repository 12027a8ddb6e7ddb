// The composition of the Windows program: the counter's window class shown by the Win32 host.
#include "application.h"
#include "win32_timer_backend.h"

#include "citac/tform1.h"
#include "model/text_face.h"

#include <memory>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    windows::Win32TimerBackend timers;
    return windows::runWindow(instance, showCommand, [&timers] {
        return std::make_unique<citac::TForm1>(model::faceTextMeasure(), timers);
    });
}
