#pragma once

#include "model/timer.h"

#include <functional>

namespace testsupport {

/// A timer backend driven by hand: the test decides whether a timer is to be had and when a
/// tick comes.
class FakeTimerBackend : public model::TimerBackend {
public:
    bool start(int intervalMs, std::function<void()> onTick) override;
    void stop() override;

    /// The end of one period, through the dispatch as the real backends do; a stopped timer
    /// delivers nothing.
    void tick();
    bool running() const { return m_running; }

    bool available = true;
    int startAttempts = 0;
    int starts = 0;
    int lastInterval = 0;

private:
    std::function<void()> m_onTick;
    bool m_running = false;
};

} // namespace testsupport
