#include "timer.h"

namespace model {

// NOLINTNEXTLINE(performance-unnecessary-value-param): the copy outlives a tick that replaces it
void TimerBackend::dispatch(std::function<void()> onTick) const {
    if (m_dispatch)
        m_dispatch(onTick);
    else if (onTick)
        onTick();
}

Timer::~Timer() {
    if (m_enabled)
        m_backend.stop();
}

void Timer::setEnabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    if (enabled) {
        if (!m_backend.start(m_interval, [this] { tick(); }))
            throw OutOfResources("Not enough timers available");
    } else {
        m_backend.stop();
    }
    m_enabled = enabled;
}

void Timer::tick() {
    if (m_enabled && OnTimer)
        OnTimer();
}

} // namespace model
