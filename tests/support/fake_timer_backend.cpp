#include "fake_timer_backend.h"

namespace testsupport {

bool FakeTimerBackend::start(int intervalMs, std::function<void()> onTick) {
    ++startAttempts;
    if (!available)
        return false;
    ++starts;
    lastInterval = intervalMs;
    m_onTick = std::move(onTick);
    m_running = true;
    return true;
}

void FakeTimerBackend::stop() {
    m_running = false;
}

void FakeTimerBackend::tick() {
    if (!m_running || !m_onTick)
        return;
    // A tick may stop the timer and a later start replace the handler: run from a copy.
    const std::function<void()> onTick = m_onTick;
    onTick();
}

} // namespace testsupport
