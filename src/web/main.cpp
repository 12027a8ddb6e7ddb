// The composition of the page: the counter's window class shown by the web host. The page's
// script calls these functions; everything else it learns through the window's callbacks.
#include "page_window.h"
#include "unseen_window.h"
#include "web_timer_backend.h"

#include "citac/tform1.h"
#include "model/drawing_scale.h"
#include "model/text_face.h"

#include <emscripten/emscripten.h>

#include <memory>

namespace {

std::unique_ptr<web::WebTimerBackend> timers;
std::unique_ptr<citac::TForm1> Form1;
std::unique_ptr<web::PageWindow> window;

} // namespace

extern "C" {

/// Builds the window and shows it for a display of `devicePixelRatio` whose screen has
/// `screenWidth` × `screenHeight` device pixels.
EMSCRIPTEN_KEEPALIVE void citac_open(double devicePixelRatio, int screenWidth, int screenHeight) {
    if (window)
        return;
    timers = std::make_unique<web::WebTimerBackend>();
    Form1 = std::make_unique<citac::TForm1>(model::faceTextMeasure(), *timers);
    window = std::make_unique<web::PageWindow>(
        *Form1, model::drawingScale(devicePixelRatio, screenWidth, screenHeight));
    window->open();
}

/// The button at `index` in tab order was pressed: by the mouse, Space or Enter.
EMSCRIPTEN_KEEPALIVE void citac_press(int index) {
    if (window && index >= 0)
        window->press(std::size_t(index));
}

/// The page is idle after its first drawing: a press's code runs once, changing nothing.
EMSCRIPTEN_KEEPALIVE void citac_warm_up() {
    if (!window)
        return;
    window->warmUp();
    // The press's own code (the handler, the model's writes, the protocol around them) is
    // compiled at its first run: it first runs here, on a counter of its own that nobody sees,
    // for a rising and a falling edge of the input. Its timer is its own too: a window takes the
    // ticks of its form's timer.
    web::WebTimerBackend rehearsalTimers;
    citac::TForm1 rehearsal(model::faceTextMeasure(), rehearsalTimers);
    web::UnseenWindow unseen(rehearsal);
    unseen.press(0);
    unseen.press(0);
}

/// The scale the drawing is made at for a display, which the page needs to know before it
/// chooses how to show the window.
EMSCRIPTEN_KEEPALIVE int citac_drawing_scale(double devicePixelRatio, int screenWidth,
                                             int screenHeight) {
    return model::drawingScale(devicePixelRatio, screenWidth, screenHeight);
}

/// The display changed; the drawing follows it.
EMSCRIPTEN_KEEPALIVE void citac_set_scale(double devicePixelRatio, int screenWidth,
                                          int screenHeight) {
    if (window)
        window->setScale(model::drawingScale(devicePixelRatio, screenWidth, screenHeight));
}

} // extern "C"
