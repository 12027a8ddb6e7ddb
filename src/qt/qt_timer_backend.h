#pragma once

#include "model/timer.h"

#include <QObject>

#include <functional>

namespace qt {

/// Ticks for a `Timer` from the Qt event loop. The timer is precise, so the first tick comes a
/// full interval after the start and never a little early.
class QtTimerBackend : public QObject, public model::TimerBackend {
public:
    explicit QtTimerBackend(QObject* parent = nullptr);
    ~QtTimerBackend() override;

    bool start(int intervalMs, std::function<void()> onTick) override;
    void stop() override;

    bool isRunning() const { return m_timerId != 0; }
    int timerId() const { return m_timerId; }

protected:
    void timerEvent(QTimerEvent* event) override;

    /// Asks the event loop for a timer; 0 means the platform has none to give.
    virtual int startPlatformTimer(int intervalMs);

private:
    int m_timerId = 0;
    std::function<void()> m_onTick;
};

} // namespace qt
