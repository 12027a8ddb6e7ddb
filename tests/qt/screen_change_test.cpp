// The drawing follows the window from screen to screen: two screens side by side, the stored
// place on the plain one at the left, a dense one of ratio 2 at the right.
#include "fake_timer_backend.h"
#include "test_support.h"

#include "model/form.h"
#include "model/text_face.h"
#include "qt/form_window.h"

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
    QVERIFY(wireIsDrawnAtScale(apptest::onScreen(*window.canvas()), 1));

    for (const QPoint& to : moves)
        window.move(to);
    QCOMPARE(window.screen()->name(), screen);
    // Shown so: the canvas painted for its screen. (This platform keeps the window's buffer at
    // one pixel per pixel whatever the screen, so the canvas is painted afresh at its ratio.)
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QImage shown = window.canvas()->grab().toImage();
    QVERIFY(wireIsDrawnAtScale(shown, scale));
    // All of it made for the screen, the texts too: the drawing as it is made at that scale.
    QCOMPARE(apptest::withoutButtons(shown, window.buttons()),
             apptest::withoutButtons(apptest::painted(form.elements(), scale), window.buttons()));
}

QTEST_MAIN(ScreenChangeTest)

#include "screen_change_test.moc"
