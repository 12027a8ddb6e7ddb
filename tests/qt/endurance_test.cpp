// The long session of endurance_session.h in the program's own window on the offscreen
// platform: the window still counts, shows what the model holds, and memory stays flat. The
// handlers alone run the same session in tests/citac/endurance_test.cpp.

#include "endurance_session.h"
#include "fake_timer_backend.h"
#include "test_support.h"
#include "tform1_test_access.h"

#include "citac/tform1.h"

#include "model/text_face.h"
#include "qt/form_window.h"

#include <QApplication>
#include <QPushButton>
#include <QtTest>

namespace {

using testsupport::SessionLength;

// Painting in the sanitizers' debug build takes minutes for the full session, so the window
// runs a tenth of it there: a block leaked per event is reported whatever the length.
#if defined(__SANITIZE_ADDRESS__)
constexpr SessionLength windowSession{10'000, 100};
#else
constexpr SessionLength windowSession = testsupport::fullSession;
#endif

} // namespace

class EnduranceTest : public QObject {
    Q_OBJECT

private slots:
    void inTheWindow();
};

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
    const testsupport::SessionDriver drive{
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
    const testsupport::SessionResult run = testsupport::runSession(drive, windowSession);

    QCOMPARE(run.clicks, windowSession.clicks);
    QCOMPARE(run.resets, windowSession.resets);
    // Both ways a flash can end were taken many times.
    QVERIFY2(run.resetsWhileLit > windowSession.resets / 20,
             qPrintable(QString::number(run.resetsWhileLit)));
    QVERIFY2(run.ticks > windowSession.resets * 3 / 10, qPrintable(QString::number(run.ticks)));

    // The window still counts: the state of the clicks since the last reset, flash dark.
    const model::ElementModel& elements = form.elements();
    QCOMPARE(citac::TForm1TestAccess::state(form).PulseCount, run.clicksSinceReset / 2);
    QCOMPARE(QString::fromStdString(elements.label(11).caption()),
             QString::number(run.clicksSinceReset / 2));
    for (const testsupport::OutputDigit& digit : testsupport::outputDigits)
        QCOMPARE(QString::fromStdString(elements.label(digit.label).caption()),
                 QString::fromStdString(
                     testsupport::expectedOutputCaption(run.clicksSinceReset, digit.bit)));
    QCOMPARE(elements.image(21).isVisible(), run.clicksSinceReset % 2 == 1);
    QVERIFY(!elements.image(287).isVisible());

    qInfo("%s", testsupport::residentReport(run).c_str());
    QVERIFY(run.residentAfterWarmUp > 0);
    QVERIFY(run.residentAtEnd > 0);
    if (!testsupport::residentMemoryIsMeaningful) {
        qInfo("not comparing resident memory under AddressSanitizer: LeakSanitizer checks");
    } else {
        const long growth = run.residentAtEnd - run.residentAfterWarmUp;
        QVERIFY2(growth <= testsupport::allowedGrowthKiB,
                 qPrintable(QString("grew by %1 KiB").arg(growth)));
    }
    QCOMPARE(input->text(), QString::number(run.clicksSinceReset % 2));

    // What the window shows is what the model holds: a fresh painting of it matches the canvas
    // on screen, apart from the two buttons that lie over it.
    QCOMPARE(apptest::withoutButtons(apptest::onScreen(*window.canvas()), window.buttons()),
             apptest::withoutButtons(apptest::painted(form.elements()), window.buttons()));
}

QTEST_MAIN(EnduranceTest)
#include "endurance_test.moc"
