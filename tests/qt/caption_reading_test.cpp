// The captions read back from the desktop window's drawing: after each number of clicks the
// output digits and the pulse count are the glyphs of the captions the counter must show, each
// compared with the face's own rasterised glyphs of that caption at that place, and the input
// button (a real button, not part of the drawing) shows the input level. CTest runs it at one
// and at two device pixels per pixel.
#include "expected_caption.h"
#include "fake_timer_backend.h"
#include "test_support.h"

#include "citac/tform1.h"
#include "layout/window_layout.h"
#include "model/text_face.h"
#include "qt/form_window.h"
#include "qt/screen_fit.h"

#include <QPushButton>
#include <QTest>

#include <string>

namespace {

using testsupport::PixelBox;

// Facts of the layout: the outputs d, c, b, a are Label6, Label10, Label9 and Label8, one under
// the other; Label11 is the pulse count. All five are opaque, on the window colour.
constexpr int outputLabels[] = {6, 10, 9, 8};
constexpr int countLabel = 11;

const layout::TextRow& rowOf(int label) {
    return layout::textRows()[std::size_t(label) - 1];
}

/// The device pixels of the window's drawing in the rectangle that `caption` takes at the
/// label's place.
PixelBox shownAt(const QImage& image, int scale, const layout::TextRow& row,
                 std::string_view caption) {
    const int width = model::TextFace::window().width(caption, row.font);
    PixelBox box{width * scale, row.rect.height * scale, {}};
    for (int y = 0; y < box.height; ++y)
        for (int x = 0; x < box.width; ++x) {
            const QColor p = image.pixelColor(row.rect.x * scale + x, row.rect.y * scale + y);
            box.pixels.push_back(
                {std::uint8_t(p.red()), std::uint8_t(p.green()), std::uint8_t(p.blue())});
        }
    return box;
}

} // namespace

class CaptionReadingTest : public QObject {
    Q_OBJECT

private slots:
    void captionsAfterClicks_data();
    void captionsAfterClicks();
};

void CaptionReadingTest::captionsAfterClicks_data() {
    QTest::addColumn<int>("clicks");
    QTest::addColumn<bool>("reset");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("dcba");
    QTest::addColumn<QString>("count");

    // Each click toggles the input; each fall of it is one pulse, which the counter counts.
    //                                     clicks  reset    input  d c b a  pulses
    QTest::newRow("at start") << 0 << false << "0"
                              << "0000"
                              << "0";
    QTest::newRow("1 click") << 1 << false << "1"
                             << "0000"
                             << "0";
    QTest::newRow("2 clicks") << 2 << false << "0"
                              << "0001"
                              << "1";
    QTest::newRow("3 clicks") << 3 << false << "1"
                              << "0001"
                              << "1";
    QTest::newRow("11 clicks") << 11 << false << "1"
                               << "0101"
                               << "5";
    QTest::newRow("11 clicks, reset") << 11 << true << "0"
                                      << "0000"
                                      << "0";
}

void CaptionReadingTest::captionsAfterClicks() {
    QFETCH(int, clicks);
    QFETCH(bool, reset);
    QFETCH(QString, input);
    QFETCH(QString, dcba);
    QFETCH(QString, count);

    testsupport::FakeTimerBackend timers;
    citac::TForm1 form(model::faceTextMeasure(), timers);
    qt::FormWindow window(form);
    QPushButton* inputButton = window.findChild<QPushButton*>(QStringLiteral("BitBtn1"));
    QPushButton* resetButton = window.findChild<QPushButton*>(QStringLiteral("Button1"));
    QVERIFY(inputButton && resetButton);
    for (int i = 0; i < clicks; ++i)
        inputButton->click();
    if (reset)
        resetButton->click();

    // The drawing at the scale the window makes it at for its screen.
    const int scale = qt::drawingScale(*window.screen());
    const QImage image = apptest::rendered(*window.canvas(), scale);
    QCOMPARE(inputButton->text(), input);
    struct Reading {
        int label;
        std::string caption;
    };
    std::vector<Reading> readings;
    for (int i = 0; i < 4; ++i)
        readings.push_back({outputLabels[i], std::string(1, char(dcba.at(i).toLatin1()))});
    readings.push_back({countLabel, count.toStdString()});
    for (const Reading& reading : readings) {
        const layout::TextRow& row = rowOf(reading.label);
        const int differing =
            testsupport::differingPixels(shownAt(image, scale, row, reading.caption),
                                         testsupport::opaqueCaption(row, reading.caption, scale));
        QVERIFY2(differing == 0,
                 qPrintable(QStringLiteral("%1 is not \"%2\": %3 pixels differ")
                                .arg(QString::fromLatin1(row.name.data(), int(row.name.size())))
                                .arg(QString::fromStdString(reading.caption))
                                .arg(differing)));
    }
}

QTEST_MAIN(CaptionReadingTest)

#include "caption_reading_test.moc"
