#include "fixed_text_measure.h"
#include "test_canvas.h"

#include "model/compositor.h"
#include "model/element_model.h"

#include "layout/picture.h"
#include "layout/window_layout.h"

#include <QTest>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using model::Compositor;
using model::ElementModel;
using model::PixelFormat;
using testsupport::Canvas;

/// Whether a layout pixel lies in a text's rectangle: the texts have a test of their own.
bool inText(const ElementModel& elements, int x, int y) {
    for (const layout::TextRow& row : layout::textRows()) {
        const layout::Rect& r = elements.label(layout::elementNumber(row.name)).rect();
        if (x >= r.x && x <= r.right() && y >= r.y && y <= r.bottom())
            return true;
    }
    return false;
}

void hideAllPictures(ElementModel& elements) {
    for (std::size_t number = 1; number <= layout::pictureRows().size(); ++number)
        elements.image(int(number)).setVisible(false);
}

} // namespace

class CompositorTest : public QObject {
    Q_OBJECT

private slots:
    void pixelFormats();
    void cataloguePictureIsConvertedOnce();
    void eachPictureLandsOnItsCornerUnstretched();
    void everyPicturePixelIsASharpBlock_data();
    void everyPicturePixelIsASharpBlock();
    void repaintStaysInsideItsAreas();
};

void CompositorTest::pixelFormats() {
    // A canvas reads the bytes R, G, B, A; Qt's RGB32 reads a native 0xffRRGGBB word.
    const layout::Rgb colour{0x12, 0x34, 0x56};
    const std::uint32_t rgbx = model::packPixel(colour, PixelFormat::Rgbx8888);
    unsigned char bytes[4];
    std::memcpy(bytes, &rgbx, sizeof bytes);
    QCOMPARE(int(bytes[0]), 0x12);
    QCOMPARE(int(bytes[1]), 0x34);
    QCOMPARE(int(bytes[2]), 0x56);
    QCOMPARE(int(bytes[3]), 0xff);
    QCOMPARE(model::packPixel(colour, PixelFormat::Xrgb32), 0xff123456u);
}

void CompositorTest::cataloguePictureIsConvertedOnce() {
    const auto& first = Compositor::packedPicture(layout::PictureId::FlipFlop, PixelFormat::Xrgb32);
    const auto& again = Compositor::packedPicture(layout::PictureId::FlipFlop, PixelFormat::Xrgb32);
    QCOMPARE(&first, &again);
    QCOMPARE(first.size(), std::size_t(82 * 92));
    const auto& red = Compositor::packedPicture(layout::PictureId::LiveDot, PixelFormat::Rgbx8888);
    QCOMPARE(red.size(), std::size_t(5 * 5));
    QCOMPARE(red.front(), model::packPixel(layout::colour::liveRed, PixelFormat::Rgbx8888));
}

void CompositorTest::eachPictureLandsOnItsCornerUnstretched() {
    // Each picture element shown alone paints exactly the part of its rectangle that its picture
    // covers, with the picture's top-left pixel on the rectangle's, and nothing else.
    ElementModel elements(testsupport::fixedTextMeasure);
    hideAllPictures(elements);
    Compositor compositor(elements);
    Canvas canvas;
    for (const layout::PictureRow& row : layout::pictureRows()) {
        model::PictureElement& element = elements.image(layout::elementNumber(row.name));
        element.setVisible(true);
        compositor.paintAll(canvas.buffer);
        element.setVisible(false);

        const layout::Picture& picture = layout::picture(row.picture);
        int painted = 0;
        for (int y = row.rect.y; y <= row.rect.bottom(); ++y) {
            for (int x = row.rect.x; x <= row.rect.right(); ++x) {
                const layout::Rgb shown = canvas.at(x, y);
                if (inText(elements, x, y))
                    continue;
                const int px = x - row.rect.x;
                const int py = y - row.rect.y;
                if (px < picture.width() && py < picture.height()) {
                    QVERIFY2(shown == picture.pixel(px, py), row.name.data());
                    ++painted;
                } else {
                    QVERIFY2(shown == layout::windowLayout().background, row.name.data());
                }
            }
        }
        QVERIFY2(painted > 0, row.name.data());
    }
}

void CompositorTest::everyPicturePixelIsASharpBlock_data() {
    QTest::addColumn<int>("scale");
    QTest::addColumn<int>("format");
    QTest::newRow("2, canvas") << 2 << int(PixelFormat::Rgbx8888);
    QTest::newRow("3, Qt") << 3 << int(PixelFormat::Xrgb32);
}

void CompositorTest::everyPicturePixelIsASharpBlock() {
    QFETCH(int, scale);
    QFETCH(int, format);
    ElementModel elements(testsupport::fixedTextMeasure);
    Compositor compositor(elements);
    Canvas plain;
    compositor.paintAll(plain.buffer);
    Canvas dense(scale, PixelFormat(format));
    compositor.paintAll(dense.buffer);
    // The texts are rasterised at the dense resolution instead.
    for (int y = 0; y < dense.height; ++y)
        for (int x = 0; x < dense.width; ++x)
            if (!inText(elements, x / scale, y / scale) &&
                !(dense.at(x, y) == plain.at(x / scale, y / scale)))
                QFAIL(qPrintable(QStringLiteral("device pixel %1, %2").arg(x).arg(y)));
}

void CompositorTest::repaintStaysInsideItsAreas() {
    ElementModel elements(testsupport::fixedTextMeasure);
    Compositor compositor(elements);
    Canvas canvas;
    compositor.paintAll(canvas.buffer);

    // Image21 is the red overlay of the input wire at (48, 176). Only the left part of it and a
    // part of Label11 at (48, 64) are repainted.
    elements.image(21).setVisible(true);
    canvas.pixels.assign(canvas.pixels.size(), 0u);
    const layout::Rect areas[] = {
        {48, 170, 20, 20},
        {50, 70,  10, 10}
    };
    compositor.paint(canvas.buffer, areas);
    QVERIFY(canvas.at(67, 178) == layout::colour::liveRed);
    QVERIFY(canvas.at(68, 178) == layout::Rgb{});
    QVERIFY(canvas.at(50, 185) == layout::windowLayout().background);
    QVERIFY(canvas.at(47, 178) == layout::Rgb{});
    // The count's "0" has ink in its part.
    int ink = 0;
    for (int y = 70; y < 80; ++y)
        for (int x = 50; x < 60; ++x)
            ink += !(canvas.at(x, y) == layout::windowLayout().background);
    QVERIFY(ink > 0);
    // Outside the areas nothing was touched.
    int touched = 0;
    for (const std::uint32_t pixel : canvas.pixels)
        touched += pixel != 0u;
    QCOMPARE(touched, 20 * 20 + 10 * 10);
}

QTEST_APPLESS_MAIN(CompositorTest)

#include "compositor_test.moc"
