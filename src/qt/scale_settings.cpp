#include "scale_settings.h"

#include "screen_fit.h"

#include "layout/window_layout.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace qt {

namespace {

/// Below about 0.09 device pixels per pixel Qt 6.4 leaves all or part of the window unpainted
/// (measured on Xvfb); an eighth, where the drawing is still 76 × 68 pixels, keeps clear of it.
constexpr double minScale = 1.0 / 8;

/// True where `text` is a number (as strtod reads it, blanks around it allowed) that is not a
/// positive finite one. Text that is no number is left for Qt, which ignores it.
bool unusableFactor(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    const double factor = std::strtod(begin, &end);
    if (end == begin)
        return false;
    while (*end == ' ' || *end == '\t')
        ++end;
    return *end == '\0' && !(std::isfinite(factor) && factor > 0);
}

/// QT_SCREEN_SCALE_FACTORS is a list "f1;f2" or "name1=f1;name2=f2".
bool anyUnusableFactor(const std::string& list) {
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t stop = std::min(list.find(';', start), list.size());
        const std::string entry = list.substr(start, stop - start);
        const std::size_t equals = entry.rfind('=');
        if (unusableFactor(equals == std::string::npos ? entry : entry.substr(equals + 1)))
            return true;
        start = stop + 1;
    }
    return false;
}

[[noreturn]] void exitCannotShowWindow(const std::string& reason) {
    std::fprintf(stderr, "citac: cannot show the window: %s\n", reason.c_str());
    std::fflush(stderr);
    // As for a display that cannot be opened: Qt's objects are alive, and their teardown could
    // end in Qt's own abort.
    _exit(1);
}

} // namespace

void ignoreUnusableScaleSettings() {
    if (const char* factor = std::getenv("QT_SCALE_FACTOR"); factor && unusableFactor(factor))
        unsetenv("QT_SCALE_FACTOR");
    if (const char* list = std::getenv("QT_SCREEN_SCALE_FACTORS"); list && anyUnusableFactor(list))
        unsetenv("QT_SCREEN_SCALE_FACTORS");
}

void requireUsableScale() {
    const layout::Rect& stored = layout::windowLayout().outerBounds;
    const QScreen* screen = screenShowing(QPoint(stored.x, stored.y));
    if (!screen)
        return;
    const double ratio = screen->devicePixelRatio();
    char scale[64];
    std::snprintf(scale, sizeof scale, "at %g device pixels per pixel", ratio);
    if (ratio < minScale) {
        const layout::WindowLayout& window = layout::windowLayout();
        const long width = std::lround(window.drawingWidth * ratio);
        const long height = std::lround(window.drawingHeight * ratio);
        exitCannotShowWindow(std::string(scale) + " its drawing would be " + std::to_string(width) +
                             " × " + std::to_string(height) + " pixels, too small to be painted");
    }
    // Qt gives the screen's size in whole pixels at that scale: none at all where one pixel is
    // larger than the screen.
    if (screen->geometry().isEmpty())
        exitCannotShowWindow(std::string(scale) +
                             " one pixel of it would be larger than the screen");
}

} // namespace qt
