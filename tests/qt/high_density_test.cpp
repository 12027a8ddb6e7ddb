// The drawing on a dense display. CTest runs this with QT_SCALE_FACTOR=2, a whole ratio, and with
// 1.5, which is not whole and is drawn at the nearest whole factor, 2.
#include "fake_timer_backend.h"
#include "test_support.h"

#include "citac/tform1.h"
#include "layout/window_layout.h"
#include "model/text_face.h"
#include "qt/form_window.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include <cmath>

namespace {

const QColor red(255, 0, 0);
const QColor green(0, 128, 0);

/// The counter's window, shown, after `clicks` clicks on the input: some wires lit, some idle.
struct Fixture {
    explicit Fixture(int clicks) {
        for (int i = 0; i < clicks; ++i)
            window.runHandler([this] { form.BitBtn1.click(); });
    }

    bool show() {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }

    /// The drawing as the element model gives it, one image pixel per layout pixel.
    QImage reference() const { return apptest::painted(form.elements()); }
    /// The canvas painted into an image of `factor` device pixels per layout pixel: at the
    /// painter's own scale, the drawing as it is made, whatever the display's ratio.
    QImage drawnAt(int factor) { return apptest::rendered(*window.canvas(), factor); }

    /// Layout pixels that belong to a text or lie under a button, with a pixel's margin.
    QRegion textsAndButtons() const {
        QRegion region;
        for (int i = 1; i <= int(layout::textRows().size()); ++i)
            region += qt::toQRect(form.elements().label(i).rect()).adjusted(-1, -1, 1, 1);
        for (const QPushButton* button : window.buttons())
            region += button->geometry().adjusted(-1, -1, 1, 1);
        return region;
    }

    testsupport::FakeTimerBackend timers;
    citac::TForm1 form{model::faceTextMeasure(), timers};
    qt::FormWindow window{form};
};

qreal displayRatio() {
    return qGuiApp->devicePixelRatio();
}

bool ratioIsWhole() {
    return displayRatio() == std::round(displayRatio());
}

/// Layout pixels of `reference` that differ from the `factor` × `factor` block of `enlarged`
/// at their place, outside `skip`.
int pixelsNotEnlarged(const QImage& reference, const QImage& enlarged, int factor,
                      const QRegion& skip) {
    int wrong = 0;
    for (int y = 0; y < reference.height(); ++y)
        for (int x = 0; x < reference.width(); ++x) {
            if (skip.contains(QPoint(x, y)))
                continue;
            const QRgb want = reference.pixel(x, y);
            for (int dy = 0; dy < factor; ++dy)
                for (int dx = 0; dx < factor; ++dx)
                    if (enlarged.pixel(x * factor + dx, y * factor + dy) != want) {
                        ++wrong;
                        dy = dx = factor;
                    }
        }
    return wrong;
}

/// Aligned `factor` × `factor` blocks inside `rect` (in layout pixels) whose pixels are not all
/// the same colour: there are none in a drawing that was only enlarged.
int mixedBlocks(const QImage& image, const QRect& rect, int factor) {
    int mixed = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QRgb first = image.pixel(x * factor, y * factor);
            bool same = true;
            for (int dy = 0; dy < factor; ++dy)
                for (int dx = 0; dx < factor; ++dx)
                    same = same && image.pixel(x * factor + dx, y * factor + dy) == first;
            if (!same)
                ++mixed;
        }
    return mixed;
}

} // namespace

class HighDensityTest : public QObject {
    Q_OBJECT

private slots:
    void theDisplayIsDense();
    void drawingIsPaintedAtTheNearestWholeFactor();
    void wiresKeepTheirThicknessInLayoutPixels_data();
    void wiresKeepTheirThicknessInLayoutPixels();
    void onScreenEachPixelIsABlockAtAWholeRatio();
    void onScreenNothingIsSmoothed();
    void textsAreDrawnAtTheDisplaysResolution();
    void buttonsAreDrawnAtTheDisplaysResolution();
};

void HighDensityTest::theDisplayIsDense() {
    const qreal wanted = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble();
    QVERIFY(wanted > 1);
    QCOMPARE(displayRatio(), wanted);
    Fixture f(0);
    QCOMPARE(f.window.canvas()->devicePixelRatioF(), wanted);
}

void HighDensityTest::drawingIsPaintedAtTheNearestWholeFactor() {
    Fixture f(5);
    QVERIFY(f.show());
    // 2 for both 2 and 1.5.
    const int factor = int(std::lround(displayRatio()));
    QCOMPARE(factor, 2);
    const QImage drawn = f.drawnAt(factor);
    QCOMPARE(f.window.canvas()->size(), QSize(609, 545));
    QCOMPARE(pixelsNotEnlarged(f.reference(), drawn, factor, f.textsAndButtons()), 0);
}

void HighDensityTest::wiresKeepTheirThicknessInLayoutPixels_data() {
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("layoutRows");

    // The input wire's run into stage 1 at x 48-88 from y 176: Image5, idle, is 2 pixels thick;
    // its live overlay Image21, shown while the input is 1, is 3.
    //                   clicks  colour   rows in layout pixels
    QTest::newRow("idle") << 0 << green << 2;
    QTest::newRow("live") << 1 << red << 3;
}

void HighDensityTest::wiresKeepTheirThicknessInLayoutPixels() {
    QFETCH(int, clicks);
    QFETCH(QColor, colour);
    QFETCH(int, layoutRows);

    Fixture f(clicks);
    QVERIFY(f.show());
    const int factor = 2;
    const QImage drawn = f.drawnAt(factor);
    // Device rows at the wire's middle, x 60.
    const int x = 60 * factor;
    for (int y = 176 * factor; y < (176 + layoutRows) * factor; ++y)
        QCOMPARE(drawn.pixelColor(x, y), colour);
    QCOMPARE(drawn.pixelColor(x, (176 + layoutRows) * factor), apptest::windowColour());
    QCOMPARE(drawn.pixelColor(x, 176 * factor - 1), apptest::windowColour());
    // The bar runs from x 48 to 88.
    QCOMPARE(drawn.pixelColor(48 * factor, 176 * factor), colour);
    QCOMPARE(drawn.pixelColor(89 * factor - 1, 176 * factor), colour);

    if (!ratioIsWhole())
        return;
    // On screen too: 2 layout rows are 4 device rows at a ratio of 2.
    const QImage shot = apptest::onScreen(*f.window.canvas());
    int rows = 0;
    for (int y = 170 * factor; y < 185 * factor; ++y)
        if (shot.pixelColor(x, y) == colour)
            ++rows;
    QCOMPARE(rows, layoutRows * factor);
}

void HighDensityTest::onScreenEachPixelIsABlockAtAWholeRatio() {
    if (!ratioIsWhole())
        QSKIP("the display's ratio is not whole");
    Fixture f(11);
    QVERIFY(f.show());
    const int factor = int(displayRatio());
    const QImage shot = apptest::onScreen(*f.window.canvas());
    QCOMPARE(shot.size(), QSize(609, 545) * factor);
    const QImage reference = f.reference();
    QCOMPARE(pixelsNotEnlarged(reference, shot, factor, f.textsAndButtons()), 0);
    // The comparison saw the lit and the idle wires and the flip-flops.
    QSet<QRgb> seen;
    for (int y = 0; y < reference.height(); ++y)
        for (int x = 0; x < reference.width(); ++x)
            seen.insert(reference.pixel(x, y));
    QVERIFY(seen.contains(red.rgb()) && seen.contains(green.rgb()));
    QVERIFY(seen.contains(qRgb(255, 255, 255)));
}

void HighDensityTest::onScreenNothingIsSmoothed() {
    Fixture f(11);
    QVERIFY(f.show());
    const QImage shot = apptest::onScreen(*f.window.canvas());
    const qreal ratio = displayRatio();
    QCOMPARE(shot.size(), (QSizeF(609, 545) * ratio).toSize());
    const QImage reference = f.reference();
    const QRegion skip = f.textsAndButtons();
    QSet<QRgb> colours;
    for (int y = 0; y < reference.height(); ++y)
        for (int x = 0; x < reference.width(); ++x)
            if (!skip.contains(QPoint(x, y)))
                colours.insert(reference.pixel(x, y));
    // Every device pixel away from texts and buttons has one of the drawing's own colours: no
    // blend of red and green, of black and white.
    int blended = 0;
    int checked = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QPoint layoutPixel(int(x / ratio), int(y / ratio));
            if (skip.contains(layoutPixel))
                continue;
            ++checked;
            if (!colours.contains(shot.pixel(x, y)))
                ++blended;
        }
    QVERIFY(checked > 200000);
    QCOMPARE(blended, 0);
}

void HighDensityTest::textsAreDrawnAtTheDisplaysResolution() {
    Fixture f(0);
    QVERIFY(f.show());
    const int factor = 2;
    // "POČÍTADLO:" and the blue count: glyph edges fall inside layout pixels, which an
    // enlarged 96-dpi text never does.
    const QImage drawn = f.drawnAt(factor);
    QVERIFY(mixedBlocks(drawn, QRect(16, 48, 75, 13), factor) > 20);
    QVERIFY(mixedBlocks(drawn, QRect(48, 64, 12, 24), factor) > 5);
    // A picture is only enlarged: stage 2's flip-flop, right of the "1" mark over its tie line.
    QCOMPARE(mixedBlocks(drawn, QRect(212, 136, 78, 92), factor), 0);

    if (!ratioIsWhole())
        return;
    // And so they are on screen.
    const QImage shot = apptest::onScreen(*f.window.canvas());
    QVERIFY(mixedBlocks(shot, QRect(16, 48, 75, 13), factor) > 20);
    QCOMPARE(mixedBlocks(shot, QRect(212, 136, 78, 92), factor), 0);
}

void HighDensityTest::buttonsAreDrawnAtTheDisplaysResolution() {
    if (!ratioIsWhole())
        QSKIP("the display's ratio is not whole");
    Fixture f(0);
    QVERIFY(f.show());
    const int factor = int(displayRatio());
    QPushButton* reset = f.window.buttons().at(1);
    const QImage shot = reset->grab().toImage();
    QCOMPARE(shot.size(), reset->size() * factor);
    // The same button rendered at 96 dpi and enlarged would have no mixed blocks.
    QVERIFY(mixedBlocks(shot, QRect(QPoint(0, 0), reset->size()), factor) > 20);
}

QTEST_MAIN(HighDensityTest)

#include "high_density_test.moc"
