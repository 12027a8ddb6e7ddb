#pragma once

#include <functional>
#include <stdexcept>

namespace model {

/// The error raised when the platform hands out no more timers.
class OutOfResources : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Where a `Timer` gets its ticks from: the event loop in the program, a hand-driven fake in
/// tests.
class TimerBackend {
public:
    /// Runs one tick: the window runs it as it runs a click.
    using Dispatch = std::function<void(const std::function<void()>& tick)>;

    virtual ~TimerBackend() = default;
    /// Starts ticking every `intervalMs`, calling `onTick` from the event loop; false when no
    /// timer is available.
    virtual bool start(int intervalMs, std::function<void()> onTick) = 0;
    virtual void stop() = 0;

    /// Where each tick goes from now on; without a dispatch a tick runs on its own.
    void setDispatch(Dispatch dispatch) { m_dispatch = std::move(dispatch); }

protected:
    /// One period is over: runs `onTick` through the dispatch. Taken by value, as the tick may
    /// stop this timer or start it again with another.
    void dispatch(std::function<void()> onTick) const;

private:
    Dispatch m_dispatch;
};

/// A repeating message timer: writing `Enabled` to its current value does nothing, so enabling
/// a running timer does not restart its period.
class Timer {
public:
    Timer(TimerBackend& backend, int intervalMs)
        : m_backend(backend)
        , m_interval(intervalMs) {}
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    ~Timer();

    bool enabled() const { return m_enabled; }
    /// Throws `OutOfResources` when the timer cannot be started; it stays disabled then.
    void setEnabled(bool enabled);

    std::function<void()> OnTimer;

    /// Where the ticks come from; the window that shows the timer's form runs them.
    TimerBackend& backend() { return m_backend; }

private:
    void tick();

    TimerBackend& m_backend;
    int m_interval;
    bool m_enabled = false;
};

} // namespace model
