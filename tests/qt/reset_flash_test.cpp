#include "test_support.h"

#include "citac/tform1.h"

#include "model/text_face.h"
#include "qt/form_window.h"
#include "qt/qt_timer_backend.h"

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QTimer>
#include <QTimerEvent>
#include <QtTest>

#include <algorithm>

// The reset's flash in the real window with the real handlers and Qt's own timer: what the event
// loop is asked for, and how long the line is lit by the clock.

namespace {

const QColor red(255, 0, 0);

/// Qt's timers, with the time from each start to its first tick read off one clock.
class TimedTimers : public qt::QtTimerBackend {
public:
    QElapsedTimer clock;
    qint64 startedAt = -1;
    qint64 tickedAt = -1;
    QEventLoop* waiting = nullptr;

protected:
    int startPlatformTimer(int intervalMs) override {
        startedAt = clock.elapsed();
        tickedAt = -1;
        return qt::QtTimerBackend::startPlatformTimer(intervalMs);
    }
    void timerEvent(QTimerEvent* event) override {
        if (tickedAt < 0)
            tickedAt = clock.elapsed();
        qt::QtTimerBackend::timerEvent(event);
        if (waiting)
            waiting->quit();
    }
};

} // namespace

class ResetFlashTest : public QObject {
    Q_OBJECT

private slots:
    void theLineIsLitForHalfASecond();
};

void ResetFlashTest::theLineIsLitForHalfASecond() {
    TimedTimers timers;
    timers.clock.start();
    citac::TForm1 form(model::faceTextMeasure(), timers);
    qt::FormWindow window(form);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QPushButton* reset = window.findChild<QPushButton*>(QStringLiteral("Button1"));
    QVERIFY(reset);

    // The flash is measured three times; the shortest is held to the bound, so that one tick
    // that a busy machine delivers late does not decide.
    qint64 shortest = -1;
    for (int flash = 0; flash < 3; ++flash) {
        QTest::mouseClick(reset, Qt::LeftButton);
        QCOMPARE(apptest::onScreen(*window.canvas()).pixelColor(200, 242), red);
        // The event loop holds one precise timer of 500 ms for the window: a coarse one may
        // tick up to 5 % early, a longer one lengthens every flash.
        const QList<QAbstractEventDispatcher::TimerInfo> registered =
            QAbstractEventDispatcher::instance()->registeredTimers(&timers);
        QCOMPARE(registered.size(), 1);
        QCOMPARE(registered.front().interval, 500);
        QCOMPARE(registered.front().timerType, Qt::PreciseTimer);

        QEventLoop loop;
        timers.waiting = &loop;
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        loop.exec();
        timers.waiting = nullptr;
        QVERIFY2(timers.tickedAt >= 0, "the flash did not end within 5 s");
        QVERIFY(apptest::onScreen(*window.canvas()).pixelColor(200, 242) != red);
        QVERIFY(!timers.isRunning());

        const qint64 lit = timers.tickedAt - timers.startedAt;
        qInfo("flash %d: the timer ticked %lld ms after its start", flash + 1, lit);
        // A precise timer is never early.
        QVERIFY2(lit >= 500, qPrintable(QString::number(lit)));
        shortest = shortest < 0 ? lit : std::min(shortest, lit);
    }
    // On an idle machine a tick comes within a millisecond or two of its time; 25 ms is room
    // for a busy one, and a flash of 550 ms still fails.
    QVERIFY2(shortest < 525, qPrintable(QString::number(shortest)));
}

QTEST_MAIN(ResetFlashTest)
#include "reset_flash_test.moc"
