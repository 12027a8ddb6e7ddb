#include "fake_timer_backend.h"

#include "model/timer.h"
#include "qt/qt_timer_backend.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimerEvent>

namespace {

/// The real backend on a platform that has run out of timers.
class ExhaustedBackend : public qt::QtTimerBackend {
protected:
    int startPlatformTimer(int) override { return 0; }
};

} // namespace

class QtTimerBackendTest : public QObject {
    Q_OBJECT

private slots:
    void firstTickComesAfterTheFullInterval();
    void enablingARunningTimerDoesNotRestartIt();
    void failedStartRaisesAndStaysDisabled();
    void ticksGoThroughTheDispatch();
    void disablingStopsThePlatformTimer();
};

void QtTimerBackendTest::firstTickComesAfterTheFullInterval() {
    qt::QtTimerBackend backend;
    model::Timer timer(backend, 500);
    QElapsedTimer clock;
    qint64 tickedAt = -1;
    int ticks = 0;
    // Like the reset flash: the tick switches its own timer off.
    timer.OnTimer = [&] {
        ++ticks;
        tickedAt = clock.elapsed();
        timer.setEnabled(false);
    };
    clock.start();
    timer.setEnabled(true);
    QTRY_COMPARE_WITH_TIMEOUT(ticks, 1, 5000);
    // A precise timer is never early; a coarse one may fire up to 5 % before the interval.
    QVERIFY2(tickedAt >= 500, qPrintable(QString::number(tickedAt)));
    QVERIFY(!timer.enabled());
    QVERIFY(!backend.isRunning());
    QTest::qWait(700);
    QCOMPARE(ticks, 1);
}

void QtTimerBackendTest::enablingARunningTimerDoesNotRestartIt() {
    // With the real backend: the platform timer keeps its id, so its period runs on.
    qt::QtTimerBackend backend;
    model::Timer timer(backend, 500);
    timer.setEnabled(true);
    const int id = backend.timerId();
    QVERIFY(id != 0);
    timer.setEnabled(true);
    QCOMPARE(backend.timerId(), id);

    // With a hand-driven backend: one start for two writes of true.
    testsupport::FakeTimerBackend fake;
    model::Timer counted(fake, 500);
    counted.setEnabled(true);
    counted.setEnabled(true);
    QCOMPARE(fake.starts, 1);
    QCOMPARE(fake.lastInterval, 500);
}

void QtTimerBackendTest::failedStartRaisesAndStaysDisabled() {
    ExhaustedBackend backend;
    model::Timer timer(backend, 500);
    QString message;
    try {
        timer.setEnabled(true);
    } catch (const model::OutOfResources& e) {
        message = QString::fromUtf8(e.what());
    }
    QCOMPARE(message, QStringLiteral("Not enough timers available"));
    QVERIFY(!timer.enabled());
    QVERIFY(!backend.isRunning());
}

void QtTimerBackendTest::ticksGoThroughTheDispatch() {
    qt::QtTimerBackend backend;
    model::Timer timer(backend, 500);
    int ticks = 0;
    int dispatched = 0;
    timer.OnTimer = [&] { ++ticks; };
    backend.setDispatch([&](const std::function<void()>& tick) {
        ++dispatched;
        tick();
    });
    timer.setEnabled(true);

    QTimerEvent own(backend.timerId());
    QCoreApplication::sendEvent(&backend, &own);
    QCOMPARE(dispatched, 1);
    QCOMPARE(ticks, 1);

    // An event of some other timer is not a tick.
    QTimerEvent other(backend.timerId() + 1000);
    QCoreApplication::sendEvent(&backend, &other);
    QCOMPARE(dispatched, 1);
    QCOMPARE(ticks, 1);
}

void QtTimerBackendTest::disablingStopsThePlatformTimer() {
    qt::QtTimerBackend backend;
    model::Timer timer(backend, 500);
    int ticks = 0;
    timer.OnTimer = [&] { ++ticks; };
    timer.setEnabled(true);
    QVERIFY(backend.isRunning());
    const int id = backend.timerId();
    timer.setEnabled(false);
    QVERIFY(!backend.isRunning());
    // A tick already queued for the old timer does nothing.
    QTimerEvent late(id);
    QCoreApplication::sendEvent(&backend, &late);
    QCOMPARE(ticks, 0);
}

QTEST_MAIN(QtTimerBackendTest)

#include "qt_timer_backend_test.moc"
