// The composition of the page: the counter's window class shown by the web host. The page's
// script calls these functions; everything else it learns through the window's callbacks.
#include "page_window.h"
#include "web_timer_backend.h"

#include "citac/tform1.h"
#include "model/text_face.h"

#include <emscripten/emscripten.h>

#include <memory>

namespace {

std::unique_ptr<web::WebTimerBackend> timers;
std::unique_ptr<citac::TForm1> Form1;
std::unique_ptr<web::PageWindow> window;

} // namespace

extern "C" {

/// Builds the window and shows it at `scale` device pixels per layout pixel.
EMSCRIPTEN_KEEPALIVE void citac_open(int scale) {
    if (window)
        return;
    timers = std::make_unique<web::WebTimerBackend>();
    Form1 = std::make_unique<citac::TForm1>(model::faceTextMeasure(), *timers);
    window = std::make_unique<web::PageWindow>(*Form1, scale);
    // A tick is an event like a click: the same repaint.
    timers->setDispatch([](const std::function<void()>& tick) { window->runHandler(tick); });
    window->open();
}

EMSCRIPTEN_KEEPALIVE void citac_press(int index) {
    if (window)
        window->press(index);
}

EMSCRIPTEN_KEEPALIVE void citac_set_scale(int scale) {
    if (window)
        window->setScale(scale);
}

} // extern "C"
