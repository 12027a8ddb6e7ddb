#include "fake_timer_backend.h"
#include "fixed_text_measure.h"

#include "tform1_test_access.h"

#include "citac/tform1.h"

#include "qt/element_painter.h"
#include "qt/form_window.h"
#include "model/text_face.h"

#include <QApplication>
#include <QPainter>
#include <QPushButton>
#include <QtTest>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <malloc.h>
#include <random>
#include <string>
#include <vector>

// A long session in one window: 100,000 input clicks and 1,000 resets, with the reset flash
// ending by a tick after some of the clicks that follow a reset and some resets given while it
// is still lit. Afterwards the process must be no bigger than it was after its first 100 clicks.

namespace {

/// How long a session is.
struct Length {
    int clicks;
    int resets;
};
constexpr Length fullSession{100'000, 1'000};
constexpr int warmUpClicks = 100;
// Room for the allocator's own bookkeeping; a leak of a few bytes per event is far above it.
constexpr long allowedGrowthKiB = 1024;

// Under AddressSanitizer freed blocks wait in a quarantine, so resident memory grows until the
// quarantine is full, leak or no leak; there LeakSanitizer does this check at exit instead. And
// painting in that debug build takes minutes for the full session, so the window runs a tenth
// of it there: a block leaked per event is reported whatever the length.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool residentMemoryIsMeaningful = false;
constexpr Length windowSession{10'000, 100};
#else
constexpr bool residentMemoryIsMeaningful = true;
constexpr Length windowSession = fullSession;
#endif

/// VmRSS of this process in KiB, -1 if it cannot be read. Free heap pages are handed back
/// first, so that the figure follows the memory in use, not which free pages the allocator
/// happened to touch; a leaked block is in use and keeps its pages.
long residentKiB() {
    malloc_trim(0);
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kib = -1;
            status >> kib;
            return kib;
        }
        status.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    return -1;
}

/// How a run reaches the window: the three events, and what the host does between events.
struct Driver {
    std::function<void()> click;
    std::function<void()> reset;
    std::function<void()> tick;
    std::function<bool()> flashLit;
};

/// What the run did, for the checks afterwards.
struct RunResult {
    long residentAfterWarmUp = -1;
    long residentAtEnd = -1;
    int clicks = 0;
    int resets = 0;
    int ticks = 0;
    int resetsWhileLit = 0;
    int clicksSinceReset = 0;
    // Resident memory after each tenth of the run, to tell a steady climb from a one-off step.
    std::vector<long> residentAlongTheWay;
};

RunResult runSession(const Driver& drive, Length length) {
    // The clicks after the first 100 and all resets in a shuffled order; the flash ends by a
    // tick 0 to 150 clicks after the reset that lit it, which is sometimes after the next reset.
    // Everything the run itself needs is allocated before the first measurement.
    std::vector<char> events(std::size_t(length.clicks - warmUpClicks), 'c');
    events.insert(events.end(), std::size_t(length.resets), 'r');
    std::mt19937 random(5201314);
    std::shuffle(events.begin(), events.end(), random);
    std::uniform_int_distribution<int> tickDelay(0, 150);
    RunResult result;
    result.residentAlongTheWay.reserve(11);

    for (int i = 0; i < warmUpClicks; ++i)
        drive.click();
    result.clicks = warmUpClicks;
    result.clicksSinceReset = warmUpClicks;
    result.residentAfterWarmUp = residentKiB();

    int clicksUntilTick = -1;
    const std::size_t tenth = events.size() / 10;
    for (std::size_t n = 0; n < events.size(); ++n) {
        if (n % tenth == 0)
            result.residentAlongTheWay.push_back(residentKiB());
        const char event = events[n];
        if (event == 'r') {
            if (drive.flashLit())
                ++result.resetsWhileLit;
            drive.reset();
            ++result.resets;
            result.clicksSinceReset = 0;
            if (clicksUntilTick < 0)
                clicksUntilTick = tickDelay(random);
            continue;
        }
        drive.click();
        ++result.clicks;
        ++result.clicksSinceReset;
        if (clicksUntilTick >= 0 && clicksUntilTick-- == 0) {
            drive.tick();
            ++result.ticks;
        }
    }
    if (drive.flashLit()) {
        drive.tick();
        ++result.ticks;
    }
    result.residentAtEnd = residentKiB();
    return result;
}

// The output digits and the bit of the outputs each shows.
struct OutputDigit {
    int label;
    int bit;
};
// clang-format off
constexpr OutputDigit outputDigits[] = {
//   label  bit
    {8,     0},  // a
    {9,     1},  // b
    {10,    2},  // c
    {6,     3},  // d
};
// clang-format on

QString expectedCaption(int clicksSinceReset, int bit) {
    const int outputs = (clicksSinceReset / 2) % 16;
    return QString::number((outputs >> bit) & 1);
}

} // namespace

class EnduranceTest : public QObject {
    Q_OBJECT

private slots:
    void handlersOnly();
    void inTheWindow();

private:
    void checkRun(const RunResult& run, Length length, const citac::TForm1& form);
};

void EnduranceTest::checkRun(const RunResult& run, Length length, const citac::TForm1& form) {
    QCOMPARE(run.clicks, length.clicks);
    QCOMPARE(run.resets, length.resets);
    // Both ways a flash can end were taken many times.
    QVERIFY2(run.resetsWhileLit > length.resets / 20,
             qPrintable(QString::number(run.resetsWhileLit)));
    QVERIFY2(run.ticks > length.resets * 3 / 10, qPrintable(QString::number(run.ticks)));

    // The window still counts: the state of the clicks since the last reset, flash dark.
    const model::ElementModel& elements = form.elements();
    QCOMPARE(citac::TForm1TestAccess::state(form).PulseCount, run.clicksSinceReset / 2);
    QCOMPARE(QString::fromStdString(elements.label(11).caption()),
             QString::number(run.clicksSinceReset / 2));
    for (const OutputDigit& digit : outputDigits)
        QCOMPARE(QString::fromStdString(elements.label(digit.label).caption()),
                 expectedCaption(run.clicksSinceReset, digit.bit));
    QCOMPARE(elements.image(21).isVisible(), run.clicksSinceReset % 2 == 1);
    QVERIFY(!elements.image(287).isVisible());

    QStringList along;
    for (long kib : run.residentAlongTheWay)
        along << QString::number(kib);
    qInfo("resident memory after %d clicks: %ld KiB; after %d clicks and %d resets: %ld KiB "
          "(along the way: %s)",
          warmUpClicks, run.residentAfterWarmUp, run.clicks, run.resets, run.residentAtEnd,
          qPrintable(along.join(' ')));
    QVERIFY(run.residentAfterWarmUp > 0);
    QVERIFY(run.residentAtEnd > 0);
    if (!residentMemoryIsMeaningful) {
        qInfo("not comparing resident memory under AddressSanitizer: LeakSanitizer checks");
        return;
    }
    const long growth = run.residentAtEnd - run.residentAfterWarmUp;
    QVERIFY2(growth <= allowedGrowthKiB, qPrintable(QString("grew by %1 KiB").arg(growth)));
}

void EnduranceTest::handlersOnly() {
    testsupport::FakeTimerBackend timers;
    citac::TForm1 form(testsupport::fixedTextMeasure, timers);
    // The host takes the changed region after every event; so does this run.
    auto settle = [&form] { (void)form.elements().takeDirty(); };
    const Driver drive{
        [&] {
            form.BitBtn1.click();
            settle();
        },
        [&] {
            form.Button1.click();
            settle();
        },
        [&] {
            timers.tick();
            settle();
        },
        [&] { return form.Timer1.enabled(); },
    };
    const RunResult run = runSession(drive, fullSession);
    QVERIFY(!timers.running());
    checkRun(run, fullSession, form);
}

void EnduranceTest::inTheWindow() {
    // The program's own window on the offscreen platform: every event goes through the real
    // button or the host's handler guard and is painted into the drawing. The loop runs after
    // every few events, as when clicks come faster than the screen is refreshed: the pending
    // updates of the canvas are then folded into one repaint.
    constexpr int eventsPerRepaint = 16;
    testsupport::FakeTimerBackend timers;
    citac::TForm1 form(model::faceTextMeasure(), timers);
    qt::FormWindow window(form);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QPushButton* input = window.findChild<QPushButton*>("BitBtn1");
    QPushButton* reset = window.findChild<QPushButton*>("Button1");
    QVERIFY(input && reset);

    int events = 0;
    auto settle = [&events] {
        if (++events % eventsPerRepaint == 0)
            QCoreApplication::processEvents();
    };
    const Driver drive{
        [&] {
            input->click();
            settle();
        },
        [&] {
            reset->click();
            settle();
        },
        [&] {
            timers.tick();
            settle();
        },
        [&] { return form.Timer1.enabled(); },
    };
    const RunResult run = runSession(drive, windowSession);
    checkRun(run, windowSession, form);
    QCOMPARE(input->text(), QString::number(run.clicksSinceReset % 2));

    // What the window shows is what the model holds: a fresh painting of it matches, both the
    // drawing and the canvas on screen, apart from the two buttons that lie over it.
    const QImage fresh = qt::ElementPainter(form.elements()).image();
    QCOMPARE(window.image(), fresh);
    QCoreApplication::processEvents();
    QImage onScreen = window.canvas()->grab().toImage().convertToFormat(fresh.format());
    QImage expected = fresh;
    for (QImage* image : {&onScreen, &expected}) {
        QPainter painter(image);
        for (QPushButton* button : {input, reset})
            painter.fillRect(button->geometry(), Qt::black);
    }
    QCOMPARE(onScreen, expected);
}

QTEST_MAIN(EnduranceTest)
#include "endurance_test.moc"
