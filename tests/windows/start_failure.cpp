// The Windows program on a system without the memory to build its window: the Win32 host's
// start, given a window class whose building fails as it does when no memory is left.
#include "windows/application.h"

#include <new>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    return windows::runWindow(instance, showCommand,
                              []() -> std::unique_ptr<model::Form> { throw std::bad_alloc(); });
}
