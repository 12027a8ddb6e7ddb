// What every host window does around a handler, without a host: the guard, the repaint of the
// changed areas, only the changed texts, and the timer's ticks run like clicks. Plain C++.

#include "fake_timer_backend.h"
#include "fixed_text_measure.h"

#include "model/form.h"
#include "model/window_protocol.h"

#include <doctest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using model::AccessibleText;

/// A form whose texts say its state, as the counter's do: the drawing's description and each
/// button's follow `state`, the input button's also `hint`; the names never change.
class TalkingForm : public model::Form {
public:
    using Form::Form;

    std::string state = "0";
    std::string hint = "toggles";

    AccessibleText drawingAccessibleText() const override { return {"Drawing", "State " + state}; }
    AccessibleText buttonAccessibleText(const model::PushButton& button) const override {
        const bool input = button.row().name == "BitBtn1";
        return {input ? "Input" : "Reset", "State " + state + (input ? ", " + hint : "")};
    }
};

/// A host that writes down everything it is told, in order.
class RecordingWindow : public model::WindowProtocol {
public:
    using WindowProtocol::showChangedTexts;
    using WindowProtocol::WindowProtocol;

    std::vector<std::string> told;

private:
    void repaintDrawing(std::span<const layout::Rect> areas) override {
        std::string line = "repaint";
        for (const layout::Rect& r : areas)
            line += " " + std::to_string(r.x) + "," + std::to_string(r.y) + " " +
                    std::to_string(r.width) + "x" + std::to_string(r.height);
        told.push_back(line);
    }
    void showButtonCaption(std::size_t index, std::string_view caption) override {
        tell("button " + std::to_string(index) + " caption", caption);
    }
    void showButtonName(std::size_t index, std::string_view name) override {
        tell("button " + std::to_string(index) + " name", name);
    }
    void showButtonDescription(std::size_t index, std::string_view description) override {
        tell("button " + std::to_string(index) + " description", description);
    }
    void showDrawingName(std::string_view name) override { tell("drawing name", name); }
    void showDrawingDescription(std::string_view description) override {
        tell("drawing description", description);
    }
    void textsChanged() override { told.push_back("texts end"); }
    void tell(const std::string& what, std::string_view text) {
        told.push_back(what + " [" + std::string(text) + "]");
    }
    void showError(std::string_view message) override {
        told.push_back("error " + std::string(message));
    }
};

/// A form in its window, already showing its first texts.
struct Fixture {
    Fixture() {
        window.showChangedTexts();
        window.told.clear();
    }

    testsupport::FakeTimerBackend timers;
    TalkingForm form{testsupport::fixedTextMeasure, timers};
    RecordingWindow window{form};
};

void expectTold(const std::vector<std::string>& told, const std::vector<std::string>& expected,
                const std::string& what) {
    std::string lines = what + "\n  told:\n";
    for (const std::string& line : told)
        lines += "    " + line + "\n";
    lines += "  expected:\n";
    for (const std::string& line : expected)
        lines += "    " + line + "\n";
    CHECK_MESSAGE(told == expected, lines);
}

// Facts of the layout used below: Image21, the input wire's live overlay, covers 41 x 3 at
// (48, 176); button 0 in tab order is BitBtn1, caption "0", button 1 is Button1.
struct Case {
    const char* what;
    std::function<void(Fixture&)> handler;
    std::vector<std::string> told; // in this order
};

// clang-format off
const Case cases[] = {
    {"a handler that changes nothing: nothing is told",
     [](Fixture&) {},
     {}},
    {"a picture shown: its area repainted, no text",
     [](Fixture& f) { f.form.elements().image(21).setVisible(true); },
     {"repaint 48,176 41x3"}},
    {"a caption: that button's caption alone",
     [](Fixture& f) { f.form.button("BitBtn1").setCaption("1"); },
     {"button 0 caption [1]", "texts end"}},
    {"the caption written with the text it has: nothing",
     [](Fixture& f) { f.form.button("Button1").setCaption("NULOVÁNÍ"); },
     {}},
    {"the state: every description, no name",
     [](Fixture& f) { f.form.state = "1"; },
     {"button 0 description [State 1, toggles]", "button 1 description [State 1]",
      "drawing description [State 1]", "texts end"}},
    {"one button's description alone",
     [](Fixture& f) { f.form.hint = "pressed"; },
     {"button 0 description [State 0, pressed]", "texts end"}},
    {"a standard error: the changes before it, then its message",
     [](Fixture& f) { f.form.elements().image(21).setVisible(true); f.form.state = "2";
                      throw std::runtime_error("Kaput: ř"); },
     {"repaint 48,176 41x3", "button 0 description [State 2, toggles]",
      "button 1 description [State 2]", "drawing description [State 2]", "texts end",
      "error Kaput: ř"}},
    {"anything else thrown",
     [](Fixture&) { throw 42; },
     {"error Unknown error"}},
    {"a timer shortage, the one error the counter can meet",
     [](Fixture& f) { f.timers.available = false; f.form.timer().setEnabled(true); },
     {"error Not enough timers available"}},
};
// clang-format on

TEST_CASE("eachCase") {
    for (const Case& c : cases) {
        Fixture f;
        f.window.runHandler([&f, &c] { c.handler(f); });
        expectTold(f.window.told, c.told, c.what);
        // The window goes on: the next handler runs and is shown as usual.
        f.window.told.clear();
        f.window.runHandler([&f] {
            model::PictureElement& overlay = f.form.elements().image(21);
            overlay.setVisible(!overlay.isVisible());
        });
        expectTold(f.window.told, {"repaint 48,176 41x3"},
                   std::string(c.what) + ", then a handler that toggles Image21");
    }
}

TEST_CASE("firstShowingTellsEveryText") {
    testsupport::FakeTimerBackend timers;
    TalkingForm form(testsupport::fixedTextMeasure, timers);
    RecordingWindow window(form);
    window.showChangedTexts();
    expectTold(window.told,
               {"button 0 caption [0]", "button 0 name [Input]",
                "button 0 description [State 0, toggles]", "button 1 caption [NULOVÁNÍ]",
                "button 1 name [Reset]", "button 1 description [State 0]", "drawing name [Drawing]",
                "drawing description [State 0]", "texts end"},
               "the first showing");
    window.told.clear();
    window.showChangedTexts();
    expectTold(window.told, {}, "the same texts again");
}

TEST_CASE("pressRunsTheButtonInTabOrder") {
    Fixture f;
    std::string pressed;
    f.form.button("BitBtn1").OnClick = [&pressed] { pressed += "BitBtn1 "; };
    f.form.button("Button1").OnClick = [&pressed] { pressed += "Button1 "; };
    f.window.press(1);
    f.window.press(0);
    f.window.press(2);
    CHECK_MESSAGE(pressed == "Button1 BitBtn1 ", ("presses by tab order ran: " + pressed));
}

TEST_CASE("ticksRunLikeClicks") {
    Fixture f;
    f.form.timer().OnTimer = [&f] {
        f.form.elements().image(21).setVisible(true);
        f.form.timer().setEnabled(false);
    };
    f.form.timer().setEnabled(true);
    f.timers.tick();
    expectTold(f.window.told, {"repaint 48,176 41x3"}, "a tick is repainted");

    f.window.told.clear();
    f.form.timer().OnTimer = [] { throw std::runtime_error("in a tick"); };
    f.form.timer().setEnabled(true);
    f.timers.tick();
    expectTold(f.window.told, {"error in a tick"}, "a tick's error is guarded");
}

TEST_CASE("ticksOutliveTheirWindow") {
    testsupport::FakeTimerBackend timers;
    TalkingForm form(testsupport::fixedTextMeasure, timers);
    int ticks = 0;
    form.timer().OnTimer = [&ticks] { ++ticks; };
    form.timer().setEnabled(true);
    auto window = std::make_unique<RecordingWindow>(form);
    timers.tick();
    window.reset();
    // Without the window the tick runs bare, as before the window was there.
    timers.tick();
    CHECK_MESSAGE(ticks == 2, (std::to_string(ticks) + " ticks ran, not 2"));
}

} // namespace
