/*
 * Keeps the callback of the last accepted start, which tick delivers until stop.
 */
#include "fake_timer_backend.h"

namespace testsupport {

bool FakeTimerBackend::start(int intervalMs, std::function<void()> onTick) {
    // Counted before the refusal, so refused starts show up too.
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
    dispatch(m_onTick);
}

} // namespace testsupport
