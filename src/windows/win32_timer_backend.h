#pragma once

#include "model/timer.h"

#include <windows.h>

#include <functional>

namespace windows {

/// Ticks for a `Timer` from Windows' message timer (SetTimer), on the window's thread.
class Win32TimerBackend : public model::TimerBackend {
public:
    Win32TimerBackend() = default;
    Win32TimerBackend(const Win32TimerBackend&) = delete;
    Win32TimerBackend& operator=(const Win32TimerBackend&) = delete;
    ~Win32TimerBackend() override;

    bool start(int intervalMs, std::function<void()> onTick) override;
    void stop() override;

private:
    static void CALLBACK onTimer(HWND, UINT, UINT_PTR id, DWORD);

    UINT_PTR m_id = 0;
    std::function<void()> m_onTick;
};

} // namespace windows
