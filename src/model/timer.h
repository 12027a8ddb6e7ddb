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
    virtual ~TimerBackend() = default;
    /// Starts ticking every `intervalMs`, calling `onTick` from the event loop; false when no
    /// timer is available.
    virtual bool start(int intervalMs, std::function<void()> onTick) = 0;
    virtual void stop() = 0;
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

private:
    void tick();

    TimerBackend& m_backend;
    int m_interval;
    bool m_enabled = false;
};

} // namespace model
