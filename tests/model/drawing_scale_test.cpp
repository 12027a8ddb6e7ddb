// How finely the drawing is made for displays of every density, the same for both hosts. Plain
// C++, no Qt.

#include "model/drawing_scale.h"

#include <doctest.h>

#include <cmath>
#include <string_view>

namespace {

// One row of the table: the three arguments passed to model::drawingScale and the whole-number
// scale it must return for them.
struct Case {
    const char* what;
    // Device pixels per layout pixel as a host would report it. The rows also pass zero, negative,
    // NaN and infinite values, so a conversion to int has to come after those are dealt with.
    double ratio;
    int width, height; // the screen in device pixels
    // Expected result, never below 1 in the table. The screen can hold it under the ratio: 2.0 on
    // 800 × 600 expects 1, as twice 545 is 1090 rows. It is no strict fit, though: 4.0 on 3840 ×
    // 2160 expects 4, where the drawing takes 2180 rows.
    int scale;
};

// The drawing is 609 × 545 layout pixels.
// clang-format off
//   what                    device pixel ratio  screen in device pixels  scale
const Case cases[] = {
    {"plain",                1.0,                1280,  1024,             1},
    {"below 1",              0.5,                1280,  1024,             1},
    {"rounded down",         1.4,                1920,  1200,             1},
    {"rounded up",           1.5,                1920,  1200,             2},
    {"double",               2.0,                2560,  1600,             2},
    {"4K at 3",              3.0,                3840,  2160,             3},
    {"4K at 4",              4.0,                3840,  2160,             4},
    {"4K at 5",              5.0,                3840,  2160,             4},
    {"more than a screen",   2.0,                800,   600,              1},
    {"ceiling",              16.0,               15360, 8640,             model::maxDrawingScale},
    {"just over the ceiling", 8.6,               15360, 8640,             8},
    {"factor 200",           200.0,              1280,  1024,             1},
    {"104 from the dpi",     104.17,             1280,  1024,             1},
    {"beyond an int",        1e12,               1280,  1024,             1},
    {"no screen size",       2.0,                0,     0,                1},
    {"a negative screen",    2.0,                -2560, 1600,             1},
    {"no ratio",             0.0,                2560,  1600,             1},
    {"a negative ratio",     -3.0,               2560,  1600,             1},
    {"not a number",         std::nan(""),       2560,  1600,             1},
    {"infinite",             HUGE_VAL,           15360, 8640,             8},
};
// clang-format on

} // namespace

TEST_CASE("drawingScale") {
    for (const Case& c : cases) {
        INFO(std::string_view(c.what));
        CHECK(model::drawingScale(c.ratio, c.width, c.height) == c.scale);
    }
}
