#include "qt/screen_fit.h"

#include <QTest>

// Where the window goes on screens of every size.
class ScreenFitTest : public QObject {
    Q_OBJECT

private slots:
    void windowPlace_data();
    void windowPlace();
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
    QCOMPARE(qt::fitToScreen(QRect(109, 91, 639, 584), available), place);
}

QTEST_APPLESS_MAIN(ScreenFitTest)

#include "screen_fit_test.moc"
