#pragma once

#include "model/timer.h"

#include <functional>

namespace web {

/// Ticks for a `Timer` from the browser's own interval timer, on the page's one thread.
class WebTimerBackend : public model::TimerBackend {
public:
    WebTimerBackend() = default;
    WebTimerBackend(const WebTimerBackend&) = delete;
    WebTimerBackend& operator=(const WebTimerBackend&) = delete;
    ~WebTimerBackend() override;

    bool start(int intervalMs, std::function<void()> onTick) override;
    void stop() override;

private:
    static void onInterval(void* backend);

    long m_intervalId = 0;
    std::function<void()> m_onTick;
};

} // namespace web
