#include "fake_timer_backend.h"
#include "fixed_text_measure.h"
#include "live_overlays.h"
#include "tform1_test_access.h"

#include "citac/counter_state.h"
#include "citac/tform1.h"

#include "layout/diagram_layout.h"
#include "layout/window_layout.h"

#include <doctest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using citac::CounterState;
using citac::TForm1;

/// A window with its fake timer, driven through the buttons' and the timer's own bindings.
struct Rig {
    Rig() {
        for (int n = 1; n <= int(layout::pictureRows().size()); ++n)
            pictures.push_back(&form.elements().image(n));
        for (int n = 1; n <= int(layout::textRows().size()); ++n)
            captions.push_back(&form.elements().label(n).caption());
        captions.push_back(&form.BitBtn1.caption());
        captions.push_back(&form.Button1.caption());
    }

    testsupport::FakeTimerBackend backend;
    TForm1 form{testsupport::fixedTextMeasure, backend};
    // Looked up once, so that a check after every one of many events stays quick.
    std::vector<const model::PictureElement*> pictures;
    std::vector<const std::string*> captions;

    void click(int times = 1) {
        for (int i = 0; i < times; ++i)
            form.BitBtn1.click();
    }
    void reset() { form.Button1.click(); }
    bool shown(int image) const { return form.elements().image(image).isVisible(); }
    std::string label(int number) const { return form.elements().label(number).caption(); }
    std::string bitBtn1() const { return form.BitBtn1.caption(); }
};

/// Everything the program can change, and the rest of the window with it.
struct WindowState {
    std::vector<char> shown;           // Image1 … Image291
    std::vector<std::string> captions; // Label1 … Label21, BitBtn1, Button1
    bool timerEnabled = false;
};

WindowState capture(const Rig& rig) {
    WindowState s;
    s.shown.resize(rig.pictures.size());
    char* shown = s.shown.data();
    for (const model::PictureElement* picture : rig.pictures)
        *shown++ = picture->isVisible();
    s.captions.resize(rig.captions.size());
    std::string* caption = s.captions.data();
    for (const std::string* text : rig.captions)
        *caption++ = *text;
    s.timerEnabled = rig.form.Timer1.enabled();
    return s;
}

std::string captionName(std::size_t index) {
    const std::size_t labels = layout::textRows().size();
    if (index < labels)
        return std::string(layout::textRows()[index].name);
    return std::string(layout::buttonRows()[index - labels].name);
}

/// Empty when equal, else the first difference.
std::string difference(const WindowState& actual, const WindowState& expected) {
    if (actual.shown == expected.shown && actual.captions == expected.captions &&
        actual.timerEnabled == expected.timerEnabled)
        return {};
    if (actual.shown.size() != expected.shown.size())
        return "picture count " + std::to_string(actual.shown.size());
    for (std::size_t i = 0; i < actual.shown.size(); ++i)
        if (actual.shown[i] != expected.shown[i])
            return std::string(layout::pictureRows()[i].name) +
                   (actual.shown[i] ? " shown" : " hidden");
    for (std::size_t i = 0; i < actual.captions.size(); ++i)
        if (actual.captions[i] != expected.captions[i])
            return captionName(i) + " reads \"" + actual.captions[i] + "\", expected \"" +
                   expected.captions[i] + "\"";
    if (actual.timerEnabled != expected.timerEnabled)
        return actual.timerEnabled ? "Timer1 enabled" : "Timer1 disabled";
    return {};
}

// ---- The reference: what the window shows, written from the rules of the counter ----

using testsupport::resetLine;
using testsupport::signalOverlays;

// Lane L is high in column k exactly when bit L of k is set.
int waveform(int lane, int column) {
    return (column >> lane) & 1;
}

/// The trace pieces of columns 0 to `step`: every level piece, and an edge piece where a lane
/// changes level from the column before.
std::set<int> expectedTracePieces(int step) {
    std::set<int> pieces;
    for (int lane = 0; lane < 5; ++lane) {
        for (int column = 0; column <= step; ++column) {
            pieces.insert(layout::levelPiece(lane, column));
            if (column > 0 && waveform(lane, column) != waveform(lane, column - 1))
                pieces.insert(layout::edgePiece(lane, column));
        }
    }
    return pieces;
}

std::set<int> visibleTracePieces(const Rig& rig) {
    std::set<int> pieces;
    for (int n : expectedTracePieces(31))
        if (rig.shown(n))
            pieces.insert(n);
    return pieces;
}

/// Every element as the layout loads it.
const WindowState& loadState() {
    static const WindowState load = [] {
        WindowState s;
        for (const layout::PictureRow& row : layout::pictureRows())
            s.shown.push_back(row.visibleAtLoad);
        for (const layout::TextRow& row : layout::textRows())
            s.captions.emplace_back(row.caption);
        for (const layout::ButtonRow& row : layout::buttonRows())
            s.captions.emplace_back(row.caption);
        return s;
    }();
    return load;
}

/// The window `clicks` clicks after start or reset, with the reset line lit or dark.
WindowState expectedWindow(std::int64_t clicks, bool flashLit) {
    WindowState s = loadState();
    const std::int64_t edges = clicks / 2;
    const int outputs = int(edges % 16);
    const int levels[5] = {int(clicks % 2), outputs & 1, (outputs >> 1) & 1, (outputs >> 2) & 1,
                           (outputs >> 3) & 1};
    char* const shown = s.shown.data();
    auto show = [shown](int image, bool visible) { shown[image - 1] = visible; };

    for (int signal = 0; signal < 5; ++signal) {
        for (int image : signalOverlays[signal].litAtOne)
            show(image, levels[signal] == 1);
        if (signalOverlays[signal].litAtZero != 0)
            show(signalOverlays[signal].litAtZero, levels[signal] == 0);
    }
    for (int image : resetLine)
        show(image, flashLit);
    const int step = int(clicks % 32);
    for (int lane = 0; lane < 5; ++lane) {
        for (int column = 0; column < 32; ++column) {
            show(layout::levelPiece(lane, column), column <= step);
            if (column > 0 && waveform(lane, column) != waveform(lane, column - 1))
                show(layout::edgePiece(lane, column), column <= step);
        }
    }

    auto caption = [&](int label) -> std::string& { return s.captions[std::size_t(label) - 1]; };
    caption(11) = std::to_string(edges);
    caption(8) = std::to_string(levels[1]);
    caption(9) = std::to_string(levels[2]);
    caption(10) = std::to_string(levels[3]);
    caption(6) = std::to_string(levels[4]);
    s.captions[layout::textRows().size()] = std::to_string(levels[0]); // BitBtn1
    s.timerEnabled = flashLit;
    return s;
}

std::set<int> litSchematicOverlays(const Rig& rig) {
    std::set<int> lit;
    for (const testsupport::SignalOverlays& signal : signalOverlays) {
        for (int n : signal.litAtOne)
            if (rig.shown(n))
                lit.insert(n);
        if (signal.litAtZero != 0 && rig.shown(signal.litAtZero))
            lit.insert(signal.litAtZero);
    }
    return lit;
}

std::string describe(const std::set<int>& images) {
    std::string names;
    for (int n : images)
        names += (names.empty() ? "Image" : " Image") + std::to_string(n);
    return names;
}

// Outputs as written in the tables, most significant first: "0111" is d=0, c=1, b=1, a=1.
int outputsOf(const char* dcba) {
    return (dcba[0] - '0') * 8 + (dcba[1] - '0') * 4 + (dcba[2] - '0') * 2 + (dcba[3] - '0');
}
int outputsOf(const CounterState& s) {
    return s.QD * 8 + s.QC * 4 + s.QB * 2 + s.QA;
}

} // namespace

TEST_CASE("clockRuleTruthTable") {
    // One input toggle. Columns: input level as loaded (already inverted), outputs before,
    // outputs after (both d c b a), edges counted.
    struct Row {
        int in;
        const char* before;
        const char* after;
        int counted;
    };
    const Row rows[] = {
        {0, "0000", "0001", 1},
        {0, "0001", "0010", 1},
        {0, "0010", "0011", 1},
        {0, "0011", "0100", 1},
        {0, "0100", "0101", 1},
        {0, "0101", "0110", 1},
        {0, "0110", "0111", 1},
        {0, "0111", "1000", 1},
        {0, "1000", "1001", 1},
        {0, "1001", "1010", 1},
        {0, "1010", "1011", 1},
        {0, "1011", "1100", 1},
        {0, "1100", "1101", 1},
        {0, "1101", "1110", 1},
        {0, "1110", "1111", 1},
        {0, "1111", "0000", 1},
        {1, "0000", "0000", 0},
        {1, "0001", "0001", 0},
        {1, "0010", "0010", 0},
        {1, "0011", "0011", 0},
        {1, "0100", "0100", 0},
        {1, "0101", "0101", 0},
        {1, "0110", "0110", 0},
        {1, "0111", "0111", 0},
        {1, "1000", "1000", 0},
        {1, "1001", "1001", 0},
        {1, "1010", "1010", 0},
        {1, "1011", "1011", 0},
        {1, "1100", "1100", 0},
        {1, "1101", "1101", 0},
        {1, "1110", "1110", 0},
        {1, "1111", "1111", 0},
    };
    CHECK(std::size(rows) == std::size_t(32));
    for (const Row& row : rows) {
        const int before = outputsOf(row.before);
        CounterState s;
        s.InLevel = std::uint8_t(row.in);
        s.QA = before & 1;
        s.QB = (before >> 1) & 1;
        s.QC = (before >> 2) & 1;
        s.QD = (before >> 3) & 1;
        s.PulseCount = 40;
        citac::AdvanceCounter(s);
        const std::string what = std::string("in ") + char('0' + row.in) + " from " + row.before;
        CHECK_MESSAGE(outputsOf(s) == outputsOf(row.after), what);
        CHECK_MESSAGE(s.PulseCount == 40 + row.counted, what);
        CHECK_MESSAGE(s.InLevel == row.in, what);
        // The snapshot holds the outputs from before any stage toggled.
        CHECK_MESSAGE((s.PrevQA == (before & 1) && s.PrevQB == ((before >> 1) & 1) &&
                       s.PrevQC == ((before >> 2) & 1)),
                      what);
    }
}

TEST_CASE("workedSteps") {
    // Columns: clicks since start, input, outputs d c b a, pulse count, step index.
    struct Row {
        int clicks;
        int in;
        const char* dcba;
        int count;
        int step;
    };
    const Row rows[] = {
        {0,  0, "0000", 0,  0 },
        {1,  1, "0000", 0,  1 },
        {2,  0, "0001", 1,  2 },
        {3,  1, "0001", 1,  3 },
        {4,  0, "0010", 2,  4 },
        {14, 0, "0111", 7,  14},
        {15, 1, "0111", 7,  15},
        {16, 0, "1000", 8,  16},
        {17, 1, "1000", 8,  17},
        {30, 0, "1111", 15, 30},
        {31, 1, "1111", 15, 31},
        {32, 0, "0000", 16, 0 },
        {33, 1, "0000", 16, 1 },
        {34, 0, "0001", 17, 2 },
    };
    CounterState s;
    int clicks = 0;
    for (const Row& row : rows) {
        while (clicks < row.clicks) {
            s.InLevel = 1 - s.InLevel;
            citac::AdvanceCounter(s);
            ++clicks;
        }
        const std::string what = "after click " + std::to_string(row.clicks);
        CHECK_MESSAGE(s.InLevel == row.in, what);
        CHECK_MESSAGE(outputsOf(s) == outputsOf(row.dcba), what);
        CHECK_MESSAGE(s.PulseCount == row.count, what);
        CHECK_MESSAGE(citac::stepIndex(s) == row.step, what);
    }
}

TEST_CASE("countWrapsInsteadOfOverflowing") {
    constexpr std::int32_t largest = std::numeric_limits<std::int32_t>::max();

    // A rising edge at the limit counts nothing; the falling one wraps to 0 with 1111 → 0000.
    CounterState s;
    s.QA = s.QB = s.QC = s.QD = 1;
    s.PulseCount = largest;
    s.InLevel = 1;
    citac::AdvanceCounter(s);
    CHECK(s.PulseCount == largest);
    s.InLevel = 0;
    citac::AdvanceCounter(s);
    CHECK(s.PulseCount == 0);
    CHECK(outputsOf(s) == 0);
    CHECK(citac::stepIndex(s) == 0);

    // Through the window, from 15 edges below the limit, where the count is a multiple of 16
    // and so agrees with the outputs 0000 at the start.
    Rig rig;
    citac::TForm1TestAccess::state(rig.form).PulseCount = largest - 15;
    rig.click(31);
    CHECK(rig.label(11) == "2147483647");
    CHECK(rig.label(6) + rig.label(10) + rig.label(9) + rig.label(8) == "1111");
    CHECK(visibleTracePieces(rig).size() == std::size_t(217));
    rig.click();
    CHECK(rig.label(11) == "0");
    CHECK(citac::TForm1TestAccess::state(rig.form).PulseCount == 0);
    CHECK(rig.label(6) + rig.label(10) + rig.label(9) + rig.label(8) == "0000");
    CHECK(visibleTracePieces(rig) == expectedTracePieces(0));
    rig.click(2);
    CHECK(rig.label(11) == "1");
    CHECK(rig.label(8) == "1");
    CHECK(visibleTracePieces(rig) == expectedTracePieces(2));
    // Apart from the count, which started high, the window is as after 34 clicks from start.
    WindowState expected = expectedWindow(34, false);
    expected.captions[10] = "1";
    const std::string diff = difference(capture(rig), expected);
    CHECK_MESSAGE(diff.empty(), diff);
}

TEST_CASE("inputStep") {
    // Columns: clicks since start, BitBtn1's caption, Label11, the outputs d c b a (Label6,
    // Label10, Label9, Label8), the live overlays of the schematic that are lit.
    struct Row {
        const char* name;
        int clicks;
        const char* bitBtn1;
        const char* label11;
        const char* dcba;
        std::vector<int> lit;
    };
    // clang-format off
    const Row rows[] = {
    //   what                       clicks BitBtn1 Label11 dcba    lit
        {"click 1: input rises",    1,     "1",    "0",    "0000", {21, 261, 22, 25, 30, 32}},
        {"click 2: first edge",     2,     "0",    "1",    "0001", {23, 24, 34, 263, 283, 25, 30, 32}},
        {"click 16: 0111 to 1000",  16,    "0",    "8",    "1000", {31, 33, 269, 22, 25, 30}},
        {"click 32: 1111 to 0000",  32,    "0",    "16",   "0000", {22, 25, 30, 32}},
        {"click 34: count goes on", 34,    "0",    "17",   "0001", {23, 24, 34, 263, 283, 25, 30, 32}},
    };
    // clang-format on
    for (const Row& row : rows)
        SUBCASE(row.name) {
            const int clicks = row.clicks;
            const char* bitBtn1 = row.bitBtn1;
            const char* label11 = row.label11;
            const char* dcba = row.dcba;
            const std::vector<int>& lit = row.lit;

            Rig rig;
            rig.click(clicks);
            CHECK(rig.bitBtn1() == bitBtn1);
            CHECK(rig.label(11) == label11);
            CHECK(rig.label(6) + rig.label(10) + rig.label(9) + rig.label(8) == dcba);
            const std::set<int> expectedLit(lit.begin(), lit.end());
            CHECK(describe(litSchematicOverlays(rig)) == describe(expectedLit));
            // Input clicks never touch the reset line or its timer.
            for (int n : resetLine)
                CHECK(!rig.shown(n));
            CHECK(!rig.form.Timer1.enabled());
            CHECK(rig.backend.startAttempts == 0);
        }
}

TEST_CASE("resetThenClicks") {
    struct Row {
        const char* name;
        int clicksBefore;
    };
    // clang-format off
    const Row rows[] = {
    //   state before the reset      clicks
        {"right after start",        0},
        {"input at 1",               1},
        {"a at 1",                   2},
        {"input and a at 1",         3},
        {"outputs 1111",             30},
        {"outputs 1111, input at 1", 31},
        {"count 23",                 46},
        {"second cycle",             45},
    };
    // clang-format on
    for (const Row& row : rows)
        SUBCASE(row.name) {
            const int clicksBefore = row.clicksBefore;
            Rig rig;
            Rig fresh;
            rig.click(clicksBefore);
            rig.reset();

            std::string diff = difference(capture(rig), expectedWindow(0, true));
            CHECK_MESSAGE(diff.empty(), diff);
            rig.backend.tick();
            diff = difference(capture(rig), capture(fresh));
            CHECK_MESSAGE(diff.empty(), ("after the flash, against a fresh window: " + diff));

            // The first click only raises the input; the reset's own drop of a clocked nothing.
            rig.click();
            CHECK(rig.bitBtn1() == "1");
            CHECK(rig.label(11) == "0");
            CHECK(rig.label(6) + rig.label(10) + rig.label(9) + rig.label(8) == "0000");
            CHECK(!rig.shown(26));
            CHECK(visibleTracePieces(rig) == expectedTracePieces(1));
            rig.click();
            CHECK(rig.bitBtn1() == "0");
            CHECK(rig.label(11) == "1");
            CHECK(rig.label(6) + rig.label(10) + rig.label(9) + rig.label(8) == "0001");

            for (int k = 3; k <= 6; ++k) {
                rig.click();
                fresh.click(k == 3 ? 3 : 1);
                diff = difference(capture(rig), capture(fresh));
                CHECK_MESSAGE(diff.empty(), ("click " + std::to_string(k) + ": " + diff));
                diff = difference(capture(rig), expectedWindow(k, false));
                CHECK_MESSAGE(diff.empty(), ("click " + std::to_string(k) + ": " + diff));
            }
        }
}

TEST_CASE("diagramAfterClicks") {
    for (int clicks = 0; clicks <= 33; ++clicks)
        SUBCASE(("after " + std::to_string(clicks) + " clicks").c_str()) {
            Rig rig;
            rig.click(clicks);
            CHECK(describe(visibleTracePieces(rig)) == describe(expectedTracePieces(clicks % 32)));
            // Nothing else of the diagram ever changes: axis and base lines stay.
            for (int n = 37; n <= 42; ++n)
                CHECK(rig.shown(n));
        }
}

TEST_CASE("diagramPiecesPerStep") {
    // Pieces that click s adds, s = 1 … 31: six at odd steps (every lane's level piece and the
    // edge of in), one more for each further lane that changes.
    const std::size_t added[31] = {6, 7, 6, 8, 6, 7, 6, 9, 6, 7, 6, 8, 6, 7, 6, 10,
                                   6, 7, 6, 8, 6, 7, 6, 9, 6, 7, 6, 8, 6, 7, 6};
    Rig rig;
    std::set<int> before = visibleTracePieces(rig);
    CHECK(before.size() == std::size_t(5));
    for (int step = 1; step <= 31; ++step) {
        rig.click();
        const std::set<int> after = visibleTracePieces(rig);
        CHECK_MESSAGE(std::includes(after.begin(), after.end(), before.begin(), before.end()),
                      "click " << step << " hid a piece");
        CHECK_MESSAGE(after.size() - before.size() == added[step - 1],
                      "click " << step << " added " << after.size() - before.size());
        before = after;
    }
    CHECK(before.size() == std::size_t(217));
    rig.click();
    CHECK(visibleTracePieces(rig).size() == std::size_t(5));

    // The edge pieces lie exactly where the waveform changes level.
    for (int lane = 0; lane < 5; ++lane)
        for (int column = 1; column < 32; ++column)
            CHECK((layout::edgePiece(lane, column) != 0) ==
                  (waveform(lane, column) != waveform(lane, column - 1)));
}

TEST_CASE("diagramRepeatsAndRestartsOnReset") {
    // Click 1 shows the rise of in, in high and a to d low: 11 pieces.
    const std::set<int> click1 = {44, 76, 153, 192, 227, 43, 45, 107, 154, 193, 228};
    Rig one;
    one.click();
    CHECK(describe(visibleTracePieces(one)) == describe(click1));
    // Columns: level piece of column 1, its top: in on its high level, a to d on base lines.
    const int column1[][2] = {
        {45,  320},
        {107, 384},
        {154, 432},
        {193, 480},
        {228, 528}
    };
    for (const auto& [piece, y] : column1)
        CHECK(layout::pictureRows()[std::size_t(piece) - 1].rect.y == y);

    Rig sixteen;
    sixteen.click(16);
    CHECK((sixteen.shown(259) && sixteen.shown(243)));

    // Click 33 gives exactly the picture of click 1.
    Rig thirtyThree;
    thirtyThree.click(33);
    CHECK(capture(thirtyThree).shown == capture(one).shown);

    // Seven clicks, a reset, one click: columns 0 and 1 only.
    Rig rig;
    rig.click(7);
    rig.reset();
    rig.click();
    CHECK(describe(visibleTracePieces(rig)) == describe(click1));
}

TEST_CASE("flashLitUntilFirstTick") {
    Rig rig;
    rig.reset();
    for (int n : resetLine)
        CHECK(rig.shown(n));
    CHECK(rig.form.Timer1.enabled());
    CHECK(rig.backend.starts == 1);
    CHECK(rig.backend.lastInterval == 500);

    rig.backend.tick();
    for (int n : resetLine)
        CHECK(!rig.shown(n));
    CHECK(!rig.form.Timer1.enabled());
    CHECK(!rig.backend.running());
    Rig fresh;
    const std::string diff = difference(capture(rig), capture(fresh));
    CHECK_MESSAGE(diff.empty(), diff);

    // A reset after the line went dark is a new flash with a new period.
    rig.reset();
    CHECK((rig.shown(287) && rig.form.Timer1.enabled()));
    CHECK(rig.backend.starts == 2);
}

TEST_CASE("resetLineLitAndDarkenedInOrder") {
    // The changed rectangles come in the order of the writes: the reset's first writes light
    // the line overlay by overlay, and the tick darkens it in the same order, writing nothing else.
    Rig rig;
    model::ElementModel& elements = rig.form.elements();
    rig.click(3);
    (void)elements.takeDirty();
    rig.reset();
    const std::vector<layout::Rect> lit = elements.takeDirty();
    REQUIRE(lit.size() > std::size(resetLine));
    for (std::size_t i = 0; i < std::size(resetLine); ++i)
        CHECK_MESSAGE(lit[i] == elements.image(resetLine[i]).drawnPart(),
                      "write " << i + 1 << " is not Image" << resetLine[i]);
    rig.backend.tick();
    const std::vector<layout::Rect> dark = elements.takeDirty();
    REQUIRE(dark.size() == std::size(resetLine));
    for (std::size_t i = 0; i < std::size(resetLine); ++i)
        CHECK_MESSAGE(dark[i] == elements.image(resetLine[i]).drawnPart(),
                      "write " << i + 1 << " is not Image" << resetLine[i]);
}

TEST_CASE("flashNotRestartedByResetOrClicks") {
    Rig rig;
    rig.click(5);
    rig.reset();
    rig.click(3);
    rig.reset(); // while lit: the rest of the reset happens, the period runs on
    CHECK(rig.backend.starts == 1);
    std::string diff = difference(capture(rig), expectedWindow(0, true));
    CHECK_MESSAGE(diff.empty(), diff);

    rig.click(4);
    CHECK(rig.backend.starts == 1);
    diff = difference(capture(rig), expectedWindow(4, true));
    CHECK_MESSAGE(diff.empty(), diff);

    // The one tick of the first period ends the flash; clicks afterwards leave it dark.
    rig.backend.tick();
    rig.click(3);
    diff = difference(capture(rig), expectedWindow(7, false));
    CHECK_MESSAGE(diff.empty(), diff);
    CHECK(rig.backend.starts == 1);
}

TEST_CASE("flashWithoutTimers") {
    Rig rig;
    rig.click(5);
    const WindowState before = capture(rig);

    rig.backend.available = false;
    std::string message;
    try {
        rig.reset();
    } catch (const model::OutOfResources& error) {
        message = error.what();
    }
    CHECK(message == "Not enough timers available");

    // Only the first step happened: the line is lit, nothing else changed, no timer runs.
    WindowState expected = before;
    for (int n : resetLine)
        expected.shown[std::size_t(n) - 1] = true;
    std::string diff = difference(capture(rig), expected);
    CHECK_MESSAGE(diff.empty(), diff);
    CHECK(citac::TForm1TestAccess::state(rig.form).PulseCount == 2);
    CHECK(!rig.backend.running());

    // The counter goes on from where it stood.
    rig.click();
    CHECK(rig.label(11) == "3");

    // Once timers are available again, the next reset starts the timer and completes.
    rig.backend.available = true;
    rig.reset();
    CHECK(rig.backend.startAttempts == 2);
    CHECK(rig.backend.starts == 1);
    diff = difference(capture(rig), expectedWindow(0, true));
    CHECK_MESSAGE(diff.empty(), diff);
    rig.backend.tick();
    diff = difference(capture(rig), expectedWindow(0, false));
    CHECK_MESSAGE(diff.empty(), diff);
}

TEST_CASE("windowOverFullRange") {
    // Two full cycles and a bit from start, the whole window after every click.
    Rig rig;
    for (int k = 0; k <= 70; ++k) {
        const std::string diff = difference(capture(rig), expectedWindow(k, false));
        CHECK_MESSAGE(diff.empty(), ("after click " + std::to_string(k) + ": " + diff));
        rig.click();
    }
}

TEST_CASE("randomEventsAgainstReference") {
    // Resets are rare enough that runs often pass the 32nd click and wrap the diagram.
    std::mt19937 random(20240611);
    std::discrete_distribution<int> pick({78, 20, 2}); // click, tick, reset
    const std::string_view names[] = {"click", "tick", "reset"};

    Rig rig;
    std::int64_t clicks = 0;
    bool lit = false;
    int longestRun = 0;
    int litResets = 0;
    for (int event = 0; event < 100'000; ++event) {
        const int kind = pick(random);
        switch (kind) {
        case 0:
            rig.click();
            ++clicks;
            break;
        case 1:
            rig.backend.tick();
            lit = false;
            break;
        default:
            litResets += lit ? 1 : 0;
            rig.reset();
            clicks = 0;
            lit = true;
            break;
        }
        longestRun = std::max(longestRun, int(clicks));
        const std::string diff = difference(capture(rig), expectedWindow(clicks, lit));
        if (!diff.empty())
            FAIL("event " << event << " (" << names[kind] << "): " << diff);
    }
    // The sequence reached the cases that matter.
    CHECK(longestRun > 64);
    CHECK(litResets > 10);
}
