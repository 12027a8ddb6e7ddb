#include "host/screen_fit.h"

#include <QTest>

// Where the window goes on screens of every size, and how finely the drawing is made for
// displays of every density.
class ScreenFitTest : public QObject {
    Q_OBJECT

private slots:
    void windowPlace_data();
    void windowPlace();
    void drawingScale_data();
    void drawingScale();
};

void ScreenFitTest::windowPlace_data() {
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("place");

    const QRect stored(109, 91, 639, 584);
    // clang-format off
    //                                  free area of the screen       where the frame goes
    QTest::newRow("fits")            << QRect(0, 0, 1280, 1024)    << stored;
    QTest::newRow("fits exactly")    << QRect(0, 0, 748, 675)      << stored;
    QTest::newRow("1024 x 600")      << QRect(0, 0, 1024, 600)     << QRect(109, 16, 639, 584);
    QTest::newRow("800 x 600")       << QRect(0, 0, 800, 600)      << QRect(109, 16, 639, 584);
    QTest::newRow("800 x 480")       << QRect(0, 0, 800, 480)      << QRect(109, 0, 639, 480);
    QTest::newRow("640 x 480")       << QRect(0, 0, 640, 480)      << QRect(1, 0, 639, 480);
    QTest::newRow("smaller")         << QRect(0, 0, 320, 240)      << QRect(0, 0, 320, 240);
    QTest::newRow("panel on top")    << QRect(0, 30, 1024, 570)    << QRect(109, 30, 639, 570);
    QTest::newRow("panel at left")   << QRect(150, 0, 1130, 1024)  << QRect(150, 91, 639, 584);
    QTest::newRow("screen at right") << QRect(1280, 0, 1024, 768)  << QRect(1280, 91, 639, 584);
    QTest::newRow("no free area")    << QRect()                    << stored;
    // clang-format on
}

void ScreenFitTest::windowPlace() {
    QFETCH(QRect, available);
    QFETCH(QRect, place);
    QCOMPARE(host::fitToScreen(QRect(109, 91, 639, 584), available), place);
}

void ScreenFitTest::drawingScale_data() {
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("scale");

    // The drawing is 609 × 545 layout pixels.
    // clang-format off
    //                                     device pixel ratio  screen in device pixels  scale
    QTest::newRow("plain")              << 1.0     << QSize(1280, 1024)   << 1;
    QTest::newRow("below 1")            << 0.5     << QSize(1280, 1024)   << 1;
    QTest::newRow("rounded down")       << 1.4     << QSize(1920, 1200)   << 1;
    QTest::newRow("rounded up")         << 1.5     << QSize(1920, 1200)   << 2;
    QTest::newRow("double")             << 2.0     << QSize(2560, 1600)   << 2;
    QTest::newRow("4K at 3")            << 3.0     << QSize(3840, 2160)   << 3;
    QTest::newRow("4K at 4")            << 4.0     << QSize(3840, 2160)   << 4;
    QTest::newRow("4K at 5")            << 5.0     << QSize(3840, 2160)   << 4;
    QTest::newRow("more than a screen") << 2.0     << QSize(800, 600)     << 1;
    QTest::newRow("ceiling")            << 16.0    << QSize(15360, 8640)  << host::maxDrawingScale;
    QTest::newRow("factor 200")         << 200.0   << QSize(1280, 1024)   << 1;
    QTest::newRow("104 from the dpi")   << 104.17  << QSize(1280, 1024)   << 1;
    QTest::newRow("beyond an int")      << 1e12    << QSize(1280, 1024)   << 1;
    QTest::newRow("no screen size")     << 2.0     << QSize()             << 1;
    // clang-format on
}

void ScreenFitTest::drawingScale() {
    QFETCH(qreal, ratio);
    QFETCH(QSize, screen);
    QFETCH(int, scale);
    QCOMPARE(host::drawingScale(ratio, screen), scale);
}

QTEST_APPLESS_MAIN(ScreenFitTest)

#include "screen_fit_test.moc"
