#include "web_timer_backend.h"

#include <emscripten/eventloop.h>

namespace web {

WebTimerBackend::~WebTimerBackend() {
    stop();
}

bool WebTimerBackend::start(int intervalMs, std::function<void()> onTick) {
    stop();
    m_onTick = std::move(onTick);
    m_intervalId = emscripten_set_interval(&WebTimerBackend::onInterval, intervalMs, this);
    return m_intervalId != 0;
}

void WebTimerBackend::stop() {
    if (m_intervalId != 0)
        emscripten_clear_interval(m_intervalId);
    m_intervalId = 0;
}

void WebTimerBackend::onInterval(void* backend) {
    const auto& self = *static_cast<WebTimerBackend*>(backend);
    self.dispatch(self.m_onTick);
}

} // namespace web
