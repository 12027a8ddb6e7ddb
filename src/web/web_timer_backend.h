#pragma once

#include "model/timer.h"

#include <functional>

namespace web {

/// Ticks for a `Timer` from the browser's own interval timer, on the page's one thread.
class WebTimerBackend : public model::TimerBackend {
public:
    /// Runs one tick; the page passes it through the same repaint as a click.
    using Dispatch = std::function<void(const std::function<void()>& tick)>;

    WebTimerBackend() = default;
    WebTimerBackend(const WebTimerBackend&) = delete;
    WebTimerBackend& operator=(const WebTimerBackend&) = delete;
    ~WebTimerBackend() override;

    bool start(int intervalMs, std::function<void()> onTick) override;
    void stop() override;

    void setDispatch(Dispatch dispatch) { m_dispatch = std::move(dispatch); }

private:
    static void onInterval(void* backend);

    long m_intervalId = 0;
    std::function<void()> m_onTick;
    Dispatch m_dispatch;
};

} // namespace web
