// The changed-rectangle bookkeeping of the element model: what a host is told to repaint after
// element writes. Plain C++: the model knows no Qt, and neither does its test.

#include "fixed_text_measure.h"

#include "layout/window_layout.h"
#include "model/element_model.h"

#include <doctest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace {

using layout::Rect;
using model::ElementModel;

std::string describe(std::vector<Rect> rects) {
    std::sort(rects.begin(), rects.end(), [](const Rect& l, const Rect& r) {
        return std::tie(l.x, l.y, l.width, l.height) < std::tie(r.x, r.y, r.width, r.height);
    });
    std::string text;
    for (const Rect& r : rects)
        text += "(" + std::to_string(r.x) + "," + std::to_string(r.y) + " " +
                std::to_string(r.width) + "x" + std::to_string(r.height) + ") ";
    return text.empty() ? "nothing" : text;
}

// Facts of the layout used below. With the fixed measure every byte of a caption is 12 px wide.
//   Image21: the input wire's live overlay at (48, 176), 41 x 9; its picture is 3 rows high, so
//            it covers 41 x 3.
//   Image283: the live junction dot of a at (183, 151), 17 x 17; its picture is 5 x 5.
//   Label11: the count at (48, 64), 24 high, "0" at load; Label6: output d at (120, 16), "0".
struct Case {
    const char* what;
    std::function<void(ElementModel&)> write;
    std::vector<Rect> repainted; // in any order
};

// clang-format off
const Case cases[] = {
    {"nothing written",
     [](ElementModel&) {},
     {}},
    {"an overlay shown: the part its picture covers",
     [](ElementModel& m) { m.image(21).setVisible(true); },
     {{48, 176, 41, 3}}},
    {"an overlay shown and hidden again: both writes repaint",
     [](ElementModel& m) { m.image(283).setVisible(true); m.image(283).setVisible(false); },
     {{183, 151, 5, 5}, {183, 151, 5, 5}}},
    {"an overlay written with the level it has",
     [](ElementModel& m) { m.image(21).setVisible(false); m.image(22).setVisible(true); },
     {}},
    {"a longer caption: its new width",
     [](ElementModel& m) { m.label(11).setCaption("123"); },
     {{48, 64, 36, 24}}},
    {"a shorter caption: the old width, which it uncovers",
     [](ElementModel& m) { m.label(11).setCaption("123"); (void)m.takeDirty(); m.label(11).setCaption("7"); },
     {{48, 64, 36, 24}}},
    {"a caption written twice: once, from the box on screen",
     [](ElementModel& m) { m.label(11).setCaption("12345"); m.label(11).setCaption("9"); },
     {{48, 64, 12, 24}}},
    {"a caption written with the text it has",
     [](ElementModel& m) { m.label(6).setCaption("0"); },
     {}},
    {"an empty rectangle",
     [](ElementModel& m) { m.markDirty({48, 64, 0, 24}); m.markDirty({48, 64, 12, 0}); },
     {}},
    {"pictures and captions together",
     [](ElementModel& m) { m.label(6).setCaption("1"); m.image(21).setVisible(true); m.label(11).setCaption("10"); },
     {{120, 16, 12, 24}, {48, 176, 41, 3}, {48, 64, 24, 24}}},
};
// clang-format on

TEST_CASE("eachCase") {
    for (const Case& c : cases) {
        ElementModel model(testsupport::fixedTextMeasure);
        CHECK_MESSAGE(model.takeDirty().empty(),
                      (std::string(c.what) + ": dirty right after load"));
        c.write(model);
        const std::string taken = describe(model.takeDirty());
        CHECK_MESSAGE(
            taken == describe(c.repainted),
            (std::string(c.what) + ": repainted " + taken + ", expected " + describe(c.repainted)));
        // Taking forgets: nothing is repainted twice.
        CHECK_MESSAGE(model.takeDirty().empty(), (std::string(c.what) + ": dirty after the take"));
    }
}

// A write only records; the caption is measured when the host takes the changes to repaint.
TEST_CASE("captionsAreMeasuredOnlyWhenTaken") {
    int measured = 0;
    ElementModel model([&measured](std::string_view caption, layout::Font font) {
        ++measured;
        return testsupport::fixedTextMeasure(caption, font);
    });
    const int atLoad = measured;
    CHECK_MESSAGE(atLoad == int(layout::textRows().size()),
                  "every caption is measured once at load");
    for (int i = 0; i < 100; ++i)
        model.label(11).setCaption(std::to_string(i));
    CHECK_MESSAGE(measured == atLoad, "setCaption measured the caption");
    (void)model.takeDirty();
    CHECK_MESSAGE(measured == atLoad + 1, "the take measures each changed caption once");
    CHECK_MESSAGE(model.label(11).rect().width == 24, "the width follows the last caption, \"99\"");
}

} // namespace
