// The drawing follows the window from screen to screen: two screens side by side, the stored
// place on the plain one at the left, a dense one of ratio 2 at the right.
#include "fake_timer_backend.h"
#include "test_support.h"

#include "qt/element_painter.h"
#include "qt/form_window.h"
#include "model/form.h"
#include "model/text_face.h"

#include <QScreen>
#include <QTest>

namespace {

const QColor green(0, 128, 0);

/// Device rows of the idle input wire, Image5, at x 60 from y 176: 2 layout rows thick, so
/// 2 × `scale` device rows of green with the window colour above and below.
bool wireIsDrawnAtScale(const QImage& image, int scale) {
    const int x = 60 * scale;
    for (int y = 176 * scale; y < 178 * scale; ++y)
        if (image.pixelColor(x, y) != green)
            return false;
    return image.pixelColor(x, 176 * scale - 1) == apptest::windowColour() &&
           image.pixelColor(x, 178 * scale) == apptest::windowColour();
}

} // namespace

class ScreenChangeTest : public QObject {
    Q_OBJECT

private slots:
    void theDrawingFollowsTheScreen_data();
    void theDrawingFollowsTheScreen();
};

void ScreenChangeTest::theDrawingFollowsTheScreen_data() {
    QTest::addColumn<QList<QPoint>>("moves");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<int>("scale");

    // clang-format off
    //                                  moved to, in turn                         screen     scale
    QTest::newRow("to the dense one") << QList<QPoint>{{1400, 100}}             << "dense" << 2;
    QTest::newRow("there and back")   << QList<QPoint>{{1400, 100}, {300, 100}} << "plain" << 1;
    QTest::newRow("within the plain") << QList<QPoint>{{300, 100}}              << "plain" << 1;
    // clang-format on
}

void ScreenChangeTest::theDrawingFollowsTheScreen() {
    QFETCH(QList<QPoint>, moves);
    QFETCH(QString, screen);
    QFETCH(int, scale);

    testsupport::FakeTimerBackend timers;
    model::Form form(model::faceTextMeasure(), timers);
    qt::FormWindow window(form);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.screen()->name(), QStringLiteral("plain"));
    QCOMPARE(window.image().devicePixelRatio(), 1.0);

    for (const QPoint& to : moves)
        window.move(to);
    QCOMPARE(window.screen()->name(), screen);
    // At once, with the screen: no paint has come in between yet.
    QCOMPARE(window.image().devicePixelRatio(), qreal(scale));
    QCOMPARE(window.image().size(), QSize(609, 545) * scale);
    QVERIFY(wireIsDrawnAtScale(window.image(), scale));
    // And shown so.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(wireIsDrawnAtScale(window.canvas()->grab().toImage(), scale));
}

QTEST_MAIN(ScreenChangeTest)

#include "screen_change_test.moc"
