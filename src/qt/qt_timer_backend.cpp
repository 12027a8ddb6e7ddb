#include "qt_timer_backend.h"

#include <QTimerEvent>

namespace qt {

QtTimerBackend::QtTimerBackend(QObject* parent)
    : QObject(parent) {}

QtTimerBackend::~QtTimerBackend() {
    // This class's own stop: a subclass is already gone when this destructor runs.
    QtTimerBackend::stop();
}

bool QtTimerBackend::start(int intervalMs, std::function<void()> onTick) {
    stop();
    const int id = startPlatformTimer(intervalMs);
    if (id == 0)
        return false;
    m_timerId = id;
    m_onTick = std::move(onTick);
    return true;
}

void QtTimerBackend::stop() {
    if (m_timerId != 0)
        killTimer(m_timerId);
    m_timerId = 0;
}

int QtTimerBackend::startPlatformTimer(int intervalMs) {
    return startTimer(intervalMs, Qt::PreciseTimer);
}

void QtTimerBackend::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_timerId || m_timerId == 0) {
        QObject::timerEvent(event);
        return;
    }
    dispatch(m_onTick);
}

} // namespace qt
