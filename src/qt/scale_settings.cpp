#include "scale_settings.h"

#include "screen_fit.h"

#include "layout/window_layout.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <unistd.h>

namespace qt {

namespace {

/// What a factor setting becomes: kept, dropped (as Qt drops one that is no number) or raised
/// to 1.
enum class Factor { keep, ignore, raise };

/// For `text` that is a number (as strtod reads it, blanks around it allowed): ignore where it is
/// no positive finite one, raise where it is below 1. Text that is no number is left for Qt,
/// which ignores it.
Factor judgeFactor(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    const double factor = std::strtod(begin, &end);
    if (end == begin)
        return Factor::keep;
    while (*end == ' ' || *end == '\t')
        ++end;
    if (*end != '\0')
        return Factor::keep;
    if (!(std::isfinite(factor) && factor > 0))
        return Factor::ignore;
    return factor < 1 ? Factor::raise : Factor::keep;
}

/// QT_SCREEN_SCALE_FACTORS is a list "f1;f2" or "name1=f1;name2=f2": nullopt where any factor is
/// to be ignored (Qt would take the others in the wrong screens' places), else the list with
/// each factor below 1 raised to 1.
std::optional<std::string> judgeFactors(const std::string& list) {
    std::string judged;
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t stop = std::min(list.find(';', start), list.size());
        const std::string entry = list.substr(start, stop - start);
        const std::size_t equals = entry.rfind('=');
        const std::size_t factorAt = equals == std::string::npos ? 0 : equals + 1;
        switch (judgeFactor(entry.substr(factorAt))) {
        case Factor::ignore:
            return std::nullopt;
        case Factor::raise:
            judged += entry.substr(0, factorAt) + "1";
            break;
        case Factor::keep:
            judged += entry;
            break;
        }
        if (stop < list.size())
            judged += ';';
        start = stop + 1;
    }
    return judged;
}

[[noreturn]] void exitCannotShowWindow(const std::string& reason) {
    std::fprintf(stderr, "citac: cannot show the window: %s\n", reason.c_str());
    std::fflush(stderr);
    // As for a display that cannot be opened: Qt's objects are alive, and their teardown could
    // end in Qt's own abort.
    _exit(1);
}

} // namespace

void settleScaleSettings() {
    if (const char* factor = std::getenv("QT_SCALE_FACTOR")) {
        const Factor judged = judgeFactor(factor);
        if (judged == Factor::ignore)
            unsetenv("QT_SCALE_FACTOR");
        else if (judged == Factor::raise)
            setenv("QT_SCALE_FACTOR", "1", 1);
    }
    if (const char* list = std::getenv("QT_SCREEN_SCALE_FACTORS")) {
        if (const std::optional<std::string> judged = judgeFactors(list))
            setenv("QT_SCREEN_SCALE_FACTORS", judged->c_str(), 1);
        else
            unsetenv("QT_SCREEN_SCALE_FACTORS");
    }
}

void requireUsableScale() {
    const layout::Rect& stored = layout::windowLayout().outerBounds;
    const QScreen* screen = screenShowing(QPoint(stored.x, stored.y));
    if (!screen)
        return;
    const double ratio = screen->devicePixelRatio();
    char scale[64];
    std::snprintf(scale, sizeof scale, "at %g device pixels per pixel", ratio);
    // Qt gives the screen's size in whole pixels at that scale: none at all where one pixel is
    // larger than the screen.
    if (screen->geometry().isEmpty())
        exitCannotShowWindow(std::string(scale) +
                             " one pixel of it would be larger than the screen");
}

} // namespace qt
