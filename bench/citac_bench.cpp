// Speed of the counter's window: the model work of a click and of a reset, the painting of the
// whole drawing (texts included) beside a plain copy of a frame, the painting of what one click
// changed, and the building of the window.
// Numbers only; nothing here asserts a time.

#include "fake_timer_backend.h"

#include "citac/tform1.h"
#include "layout/window_layout.h"
#include "model/text_face.h"
#include "model/timer.h"
#include "qt/classic_style.h"
#include "qt/element_painter.h"
#include "qt/form_window.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QStyle>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

// A whole cycle of the diagram: after 32 clicks the window is back where it began.
constexpr int clicksPerCycle = 32;

/// The counter's window class as the program builds it, with a hand-driven timer.
struct Fixture {
    explicit Fixture(model::TextMeasure measure)
        : form(std::move(measure), timers) {}
    testsupport::FakeTimerBackend timers;
    citac::TForm1 form;
};

/// One click of the input button and what the host does with the model afterwards: it takes the
/// changed rectangles (here without painting them).
void clickAndForget(citac::TForm1& form) {
    form.BitBtn1Click();
    benchmark::DoNotOptimize(form.elements().takeDirty());
}

// The element writes of a whole cycle of clicks. Kept out of line so that a profiler can be
// told to look at the cycle alone.
[[gnu::noinline]] void clickCycle(citac::TForm1& form) {
    for (int i = 0; i < clicksPerCycle; ++i)
        form.BitBtn1Click();
}

// The input click through the window class, with captions measured in the window's own font.
void BM_InputClick(benchmark::State& state) {
    Fixture f(model::faceTextMeasure());
    for (auto _ : state) {
        clickCycle(f.form);
        benchmark::ClobberMemory();
        // The host takes the changes when it repaints; new captions are measured then.
        state.PauseTiming();
        benchmark::DoNotOptimize(f.form.elements().takeDirty());
        state.ResumeTiming();
    }
    // Per click, not per cycle.
    state.SetItemsProcessed(state.iterations() * clicksPerCycle);
    state.counters["per_click"] =
        benchmark::Counter(double(state.iterations() * clicksPerCycle),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_InputClick);

// A reset from each of the 32 positions of a cycle in turn, timed alone: the clicks that bring
// the counter to the position and the tick that ends the flash are outside the timing.
void BM_Reset(benchmark::State& state) {
    Fixture f(model::faceTextMeasure());
    int position = 0;
    for (auto _ : state) {
        for (int i = 0; i < position; ++i)
            clickAndForget(f.form);
        position = (position + 1) % clicksPerCycle;

        const auto start = std::chrono::steady_clock::now();
        f.form.Button1Click();
        benchmark::DoNotOptimize(f.form.elements().takeDirty());
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());

        f.timers.tick();
        f.form.elements().takeDirty();
    }
}
BENCHMARK(BM_Reset)->UseManualTime();

// An image the drawing is painted into, as into the window's buffer: the pixels and a painter
// open on them.
struct Shown {
    explicit Shown(const qt::ElementPainter& painter)
        : image(painter.size(), QImage::Format_RGB32)
        , onImage(&image) {}

    QImage image;
    QPainter onImage;
};

// The whole 609 x 545 drawing, from the background up, straight into the image.
void BM_PaintAll(benchmark::State& state) {
    Fixture f(model::faceTextMeasure());
    qt::ElementPainter painter(f.form.elements());
    Shown shown(painter);
    const QRegion all(QRect(QPoint(0, 0), painter.size()));
    for (auto _ : state) {
        painter.paint(shown.onImage, all);
        benchmark::DoNotOptimize(shown.image.constBits());
    }
    state.SetBytesProcessed(state.iterations() * shown.image.sizeInBytes());
}
BENCHMARK(BM_PaintAll);

// The floor for a whole drawing: a copy of a frame of the same size, from one buffer to another.
void BM_FrameCopy(benchmark::State& state) {
    const std::size_t bytes = std::size_t(layout::windowLayout().drawingWidth) *
                              std::size_t(layout::windowLayout().drawingHeight) *
                              sizeof(std::uint32_t);
    std::vector<unsigned char> from(bytes, 1);
    std::vector<unsigned char> to(bytes, 0);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(bytes));
}
BENCHMARK(BM_FrameCopy);

// One click and the repaint of the rectangles it changed, as the window does after every click,
// over a whole cycle (the last click of which clears the diagram). The click is included; it
// costs far less than the painting.
// Returns the number of rectangles painted.
[[gnu::noinline]] long repaintCycle(citac::TForm1& form, qt::ElementPainter& painter,
                                    QPainter& onImage) {
    long rects = 0;
    for (int i = 0; i < clicksPerCycle; ++i) {
        form.BitBtn1Click();
        const std::vector<layout::Rect>& dirty = form.elements().takeDirty();
        // The window's paint event gets the changes as one region.
        QRegion changed;
        for (const layout::Rect& rect : dirty)
            changed += qt::toQRect(rect);
        painter.paint(onImage, changed);
        rects += long(dirty.size());
    }
    return rects;
}

void BM_ClickRepaint(benchmark::State& state) {
    Fixture f(model::faceTextMeasure());
    qt::ElementPainter painter(f.form.elements());
    Shown shown(painter);
    long rects = 0;
    for (auto _ : state) {
        rects += repaintCycle(f.form, painter, shown.onImage);
        benchmark::DoNotOptimize(shown.image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * clicksPerCycle);
    state.counters["per_click"] =
        benchmark::Counter(double(state.iterations() * clicksPerCycle),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["rects_per_click"] = double(rects) / double(state.iterations() * clicksPerCycle);
}
BENCHMARK(BM_ClickRepaint);

// The window class from its layout: all 312 elements and the buttons, captions measured.
void BM_BuildForm(benchmark::State& state) {
    for (auto _ : state) {
        Fixture f(model::faceTextMeasure());
        benchmark::DoNotOptimize(&f.form);
    }
}
BENCHMARK(BM_BuildForm);

// The window class and the hidden window that shows it: the scroll area and the two buttons
// (the drawing is painted when the window is shown).
void BM_BuildWindow(benchmark::State& state) {
    for (auto _ : state) {
        Fixture f(model::faceTextMeasure());
        qt::FormWindow window(f.form);
        benchmark::DoNotOptimize(window.canvas());
    }
}
BENCHMARK(BM_BuildWindow);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // No display is needed: the window is built but never shown.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int qtArgc = 1;
    char name[] = "citac_bench";
    char* qtArgv[] = {name, nullptr};
    QApplication application(qtArgc, qtArgv);
    // The program's own look, so the buttons are built as in the program.
    if (QStyle* classic = qt::classicStyle())
        QApplication::setStyle(classic);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
