/*
 * Runs a windowless SetTimer timer and routes its ticks to the owning object through a shared map
 * from timer id to backend. Starting enters the object, stopping or destroying removes it.
 */
#include "win32_timer_backend.h"

#include <map>

namespace windows {

namespace {

// A thread timer's callback gets only the timer's id; this finds its backend.
std::map<UINT_PTR, Win32TimerBackend*>& running() {
    static std::map<UINT_PTR, Win32TimerBackend*> timers;
    return timers;
}

} // namespace

Win32TimerBackend::~Win32TimerBackend() {
    stop();
}

bool Win32TimerBackend::start(int intervalMs, std::function<void()> onTick) {
    stop();
    m_onTick = std::move(onTick);
    // Without a window the id passed in is ignored, so the returned one is the key.
    m_id = SetTimer(nullptr, 0, UINT(intervalMs), &Win32TimerBackend::onTimer);
    if (m_id == 0)
        return false;
    running()[m_id] = this;
    return true;
}

void Win32TimerBackend::stop() {
    if (m_id == 0)
        return;
    KillTimer(nullptr, m_id);
    running().erase(m_id);
    m_id = 0;
}

void CALLBACK Win32TimerBackend::onTimer(HWND, UINT, UINT_PTR id, DWORD) {
    // A tick already queued when KillTimer ran can still arrive; its id is gone by then.
    const auto found = running().find(id);
    if (found == running().end())
        return;
    const Win32TimerBackend& self = *found->second;
    self.dispatch(self.m_onTick);
}

} // namespace windows
