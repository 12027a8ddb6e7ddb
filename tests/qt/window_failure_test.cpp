#include "tform1_test_access.h"

#include "citac/tform1.h"

#include "test_support.h"

#include "model/text_face.h"
#include "qt/form_window.h"
#include "qt/qt_timer_backend.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <vector>

// The one error the program can meet, the platform's timer shortage on a reset, in the real
// window with the real handlers and Qt timers: it is reported in a box, the window shows what
// the failed reset left, and the program goes on as before.

namespace {

const QColor red(255, 0, 0);

/// Qt timers, until the test says that the platform has none left.
class ScarceTimers : public qt::QtTimerBackend {
public:
    bool available = true;
    int refused = 0;

protected:
    int startPlatformTimer(int intervalMs) override {
        if (available)
            return qt::QtTimerBackend::startPlatformTimer(intervalMs);
        ++refused;
        return 0;
    }
};

/// The window as the application builds it: ticks pass through the window's handler guard.
struct Program {
    ScarceTimers timers;
    citac::TForm1 form{model::faceTextMeasure(), timers};
    qt::FormWindow window{form};

    QPushButton* button(const char* name) const {
        return window.findChild<QPushButton*>(QString::fromLatin1(name));
    }
    void click(const char* name) { QTest::mouseClick(button(name), Qt::LeftButton); }
    QColor pixel(int x, int y) { return apptest::onScreen(*window.canvas()).pixelColor(x, y); }
    QImage count() { return apptest::onScreen(*window.canvas()).copy(48, 64, 40, 24); }
};

/// Where the drawing shows a level: the third row of the state overlays and the reset bus.
struct Probe {
    const char* what;
    int x, y;
};
const Probe inputWire{"input wire", 60, 178};
const Probe netA{"clock wire of stage 2 (a)", 200, 178};
const Probe netB{"clock wire of stage 3 (b)", 336, 178};
const Probe resetBus{"reset bus", 200, 242};

QString litOrNot(Program& p, const Probe& probe) {
    return QString("%1 %2").arg(probe.what, p.pixel(probe.x, probe.y) == red ? "lit" : "dark");
}

QString expectLit(const Probe& probe, bool lit) {
    return QString("%1 %2").arg(probe.what, lit ? "lit" : "dark");
}

} // namespace

class WindowFailureTest : public QObject {
    Q_OBJECT

private slots:
    void timerShortageOnReset();
};

void WindowFailureTest::timerShortageOnReset() {
    Program p;
    p.window.show();
    p.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&p.window));
    for (int i = 0; i < 5; ++i)
        p.click("BitBtn1");
    // Five clicks: input 1, two edges counted, outputs 0010.
    QCOMPARE(citac::TForm1TestAccess::state(p.form).PulseCount, 2);
    const QImage countBefore = p.count();

    p.timers.available = false;
    QString title;
    QString message;
    QStringList behindTheBox;
    apptest::whenBoxAppears([&](QMessageBox* box) {
        title = box->windowTitle();
        message = box->text();
        behindTheBox << litOrNot(p, resetBus) << litOrNot(p, inputWire) << litOrNot(p, netB);
    });
    p.click("Button1");
    QCOMPARE(message, QStringLiteral("Not enough timers available"));
    QCOMPARE(title, QStringLiteral("Čítač"));
    QCOMPARE(p.timers.refused, 1);
    // The reset got as far as lighting the line; the rest of the window kept its state.
    const QStringList afterFailure{expectLit(resetBus, true), expectLit(inputWire, true),
                                   expectLit(netB, true)};
    QCOMPARE(behindTheBox, afterFailure);
    QTRY_COMPARE(apptest::visibleBoxes(), 0);
    QVERIFY(!p.form.Timer1.enabled());
    QCOMPARE(citac::TForm1TestAccess::state(p.form).PulseCount, 2);
    QCOMPARE(p.button("BitBtn1")->text(), QStringLiteral("1"));
    QCOMPARE(p.count(), countBefore);

    // The program goes on: the next click is the sixth, outputs 0011, and brings no box.
    bool unexpectedBox = false;
    QPointer<QTimer> watch =
        apptest::whenBoxAppears([&unexpectedBox](QMessageBox*) { unexpectedBox = true; });
    p.click("BitBtn1");
    QCOMPARE(citac::TForm1TestAccess::state(p.form).PulseCount, 3);
    QCOMPARE(QStringList() << litOrNot(p, inputWire) << litOrNot(p, netA) << litOrNot(p, netB)
                           << litOrNot(p, resetBus),
             QStringList() << expectLit(inputWire, false) << expectLit(netA, true)
                           << expectLit(netB, true) << expectLit(resetBus, true));
    QVERIFY(p.count() != countBefore);

    // With timers to be had again, a reset completes and its flash ends by the real timer.
    p.timers.available = true;
    p.click("Button1");
    QCOMPARE(citac::TForm1TestAccess::state(p.form).PulseCount, 0);
    QVERIFY(p.form.Timer1.enabled());
    QCOMPARE(litOrNot(p, resetBus), expectLit(resetBus, true));
    QCOMPARE(litOrNot(p, netA), expectLit(netA, false));
    QTRY_VERIFY_WITH_TIMEOUT(!p.form.Timer1.enabled(), 3000);
    QCOMPARE(litOrNot(p, resetBus), expectLit(resetBus, false));
    delete watch.data();
    QVERIFY(!unexpectedBox);
    // Back to the start-up picture, as a fresh window paints it.
    citac::TForm1 fresh(model::faceTextMeasure(), p.timers);
    QCOMPARE(apptest::withoutButtons(apptest::onScreen(*p.window.canvas()), p.window.buttons()),
             apptest::withoutButtons(apptest::painted(fresh.elements()), p.window.buttons()));
}

QTEST_MAIN(WindowFailureTest)
#include "window_failure_test.moc"
