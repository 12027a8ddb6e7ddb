#include "test_support.h"

#include "model/element_model.h"
#include "model/text_face.h"
#include "qt/element_painter.h"

#include "layout/window_layout.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <span>

namespace {

using apptest::pixelsEqual;
using apptest::pixelsNear;
using model::ElementModel;
using qt::ElementPainter;

const QColor black(0, 0, 0);
const QColor blue(0, 0, 255);
const QColor red(255, 0, 0);
const QColor green(0, 128, 0);

// The darkest pixel of a rectangle, by the sum of its channels.
QColor darkest(const QImage& image, const QRect& rect) {
    QColor best(255, 255, 255);
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor p = image.pixelColor(x, y);
            if (p.red() + p.green() + p.blue() < best.red() + best.green() + best.blue())
                best = p;
        }
    return best;
}

// What the layout puts at a pixel that no text covers: the topmost visible picture's pixel there,
// or the window colour. Null where a text covers the pixel.
QColor layoutColourAt(const ElementModel& model, QPoint at) {
    QColor colour = apptest::windowColour();
    for (const ElementModel::Element& element : model.paintOrder()) {
        if (const auto* text = std::get_if<const model::TextElement*>(&element)) {
            if (qt::toQRect((*text)->rect()).contains(at))
                return QColor();
            continue;
        }
        const model::PictureElement& picture = *std::get<const model::PictureElement*>(element);
        if (picture.isVisible() && qt::toQRect(picture.drawnPart()).contains(at))
            colour = qt::toQColor(
                picture.picture().pixel(at.x() - picture.rect().x, at.y() - picture.rect().y));
    }
    return colour;
}

/// An image a painter paints on as on a window's buffer: painted whole at first, then only
/// where asked.
struct Buffer {
    explicit Buffer(ElementPainter& painter)
        : painter(painter)
        , image(painter.size() * painter.scale(), QImage::Format_RGB32) {
        image.setDevicePixelRatio(painter.scale());
        paint(QRect(QPoint(0, 0), painter.size()));
    }

    void paint(const QRegion& area) {
        QPainter onImage(&image);
        painter.paint(onImage, area);
    }
    /// What one handler changed.
    void paint(std::span<const layout::Rect> areas) {
        QRegion area;
        for (const layout::Rect& rect : areas)
            area += qt::toQRect(rect);
        paint(area);
    }

    ElementPainter& painter;
    QImage image;
};

} // namespace

class ElementPainterTest : public QObject {
    Q_OBJECT

private slots:
    void textElements_data();
    void textElements();
    void fontIsTheSubstituteFace();
    void higherRankCoversLower();
    void opaqueLabelHidesTheAxis();
    void hiddenPictureDrawsNothing();
    void repaintStaysInsideItsArea();
    void longerCaptionGrowsToTheRight();
    void repaintOfChangedCaptionsLeavesNothingBehind();
    void paintsOnlyItsAreasWhereverTheDrawingLies_data();
    void paintsOnlyItsAreasWhereverTheDrawingLies();
    void partThatCannotBeMadeIsPaintedAtOne();
    void textStaysInsideItsRectangle_data();
    void textStaysInsideItsRectangle();
};

void ElementPainterTest::textElements_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<bool>("transparent");

    // name            number  at               height  caption          font px, bold  colour
    // transparent
    QTest::newRow("Label1") << 1 << QPoint(24, 232) << 20 << "in" << 16 << true << black << false;
    QTest::newRow("Label4") << 4 << QPoint(64, 208) << 24 << "1" << 19 << true << black << true;
    QTest::newRow("Label6") << 6 << QPoint(120, 16) << 24 << "0" << 19 << true << black << false;
    QTest::newRow("Label8") << 8 << QPoint(120, 88) << 24 << "0" << 19 << true << black << false;
    QTest::newRow("Label9") << 9 << QPoint(120, 64) << 24 << "0" << 19 << true << black << false;
    QTest::newRow("Label10") << 10 << QPoint(120, 40) << 24 << "0" << 19 << true << black << false;
    QTest::newRow("Label11") << 11 << QPoint(48, 64) << 24 << "0" << 19 << true << blue << false;
    QTest::newRow("Label12") << 12 << QPoint(16, 48) << 13 << "POČÍTADLO:" << 11 << true << black
                             << false;
    QTest::newRow("Label13") << 13 << QPoint(40, 368) << 24 << "a" << 19 << true << black << false;
    QTest::newRow("Label14") << 14 << QPoint(40, 416) << 24 << "b" << 19 << true << black << false;
    QTest::newRow("Label15") << 15 << QPoint(40, 464) << 24 << "c" << 19 << true << black << false;
    QTest::newRow("Label16") << 16 << QPoint(40, 512) << 24 << "d" << 19 << true << black << false;
    QTest::newRow("Label17") << 17 << QPoint(40, 312) << 24 << "in" << 19 << true << black << false;
    QTest::newRow("Label2") << 2 << QPoint(200, 208) << 24 << "1" << 19 << true << black << true;
    QTest::newRow("Label3") << 3 << QPoint(336, 208) << 24 << "1" << 19 << true << black << true;
    QTest::newRow("Label7") << 7 << QPoint(472, 208) << 24 << "1" << 19 << true << black << true;
    QTest::newRow("Label5") << 5 << QPoint(168, 112) << 24 << "a" << 19 << true << black << false;
    QTest::newRow("Label18") << 18 << QPoint(304, 112) << 24 << "b" << 19 << true << black << false;
    QTest::newRow("Label19") << 19 << QPoint(440, 112) << 24 << "c" << 19 << true << black << false;
    QTest::newRow("Label20") << 20 << QPoint(576, 112) << 24 << "d" << 19 << true << black << false;
    QTest::newRow("Label21") << 21 << QPoint(144, 100) << 13 << "LSB" << 11 << false << black
                             << false;
}

void ElementPainterTest::textElements() {
    QFETCH(int, number);
    QFETCH(QPoint, at);
    QFETCH(int, height);
    QFETCH(QString, caption);
    QFETCH(int, pixels);
    QFETCH(bool, bold);
    QFETCH(QColor, colour);
    QFETCH(bool, transparent);

    ElementModel model(model::faceTextMeasure());
    const model::TextElement& text = model.label(number);
    QCOMPARE(QString::fromUtf8(text.caption()), caption);
    QCOMPARE(text.rect().x, at.x());
    QCOMPARE(text.rect().y, at.y());
    QCOMPARE(text.rect().height, height);
    QCOMPARE(text.font().pixelHeight, pixels);
    QCOMPARE(text.font().bold, bold);
    QCOMPARE(qt::toQColor(text.colour()), colour);
    QCOMPARE(text.isTransparent(), transparent);

    // Auto-size: as wide as the caption in the substitute face.
    QFont face(QStringLiteral("DejaVu Sans"));
    face.setPixelSize(pixels);
    face.setBold(bold);
    QCOMPARE(text.rect().width, QFontMetrics(face).horizontalAdvance(caption));

    // The caption is on screen, in its colour, inside its rectangle.
    const QColor ink = darkest(apptest::painted(model), qt::toQRect(text.rect()));
    QVERIFY2(std::abs(ink.red() - colour.red()) < 64 &&
                 std::abs(ink.green() - colour.green()) < 64 &&
                 std::abs(ink.blue() - colour.blue()) < 64,
             qPrintable(ink.name()));
}

void ElementPainterTest::fontIsTheSubstituteFace() {
    for (const layout::Font font : {
             layout::Font{19, true },
             layout::Font{16, true },
             layout::Font{11, true },
             layout::Font{11, false}
    }) {
        const QFontInfo info(qt::elementFont(font));
        QCOMPARE(info.family(), QStringLiteral("DejaVu Sans Citac"));
        QCOMPARE(info.pixelSize(), font.pixelHeight);
        QCOMPARE(info.bold(), font.bold);
    }
    // The face has the letters of the buttons' captions, and the digits the input shows.
    for (const layout::ButtonRow& row : layout::buttonRows()) {
        const QFontMetrics metrics(qt::elementFont(row.font));
        for (const QChar letter : qt::toQString(row.caption) + QStringLiteral("0123456789"))
            QVERIFY2(metrics.inFont(letter), qPrintable(QString(letter)));
    }
}

void ElementPainterTest::higherRankCoversLower() {
    // Image5 (rank 5) is the green input wire at (48, 176), 2 rows thick; Image21 (rank 27) is
    // its red overlay at the same corner, 3 rows thick.
    ElementModel model(model::faceTextMeasure());
    QVERIFY(model.image(5).isVisible());
    QVERIFY(!model.image(21).isVisible());
    QVERIFY(layout::pictureRows()[20].rank > layout::pictureRows()[4].rank);
    const QImage idle = apptest::painted(model);
    // x, y       idle           lit
    QCOMPARE(idle.pixelColor(60, 176), green);
    QCOMPARE(idle.pixelColor(60, 177), green);
    QCOMPARE(idle.pixelColor(60, 178), apptest::windowColour());

    model.image(21).setVisible(true);
    const QImage lit = apptest::painted(model);
    QCOMPARE(lit.pixelColor(60, 176), red);
    QCOMPARE(lit.pixelColor(60, 177), red);
    QCOMPARE(lit.pixelColor(60, 178), red);
    // The rest of both rectangles stays unpainted.
    QCOMPARE(lit.pixelColor(60, 179), apptest::windowColour());
    QCOMPARE(lit.pixelColor(60, 192), apptest::windowColour());
}

void ElementPainterTest::opaqueLabelHidesTheAxis() {
    // The axis Image42 runs down x = 56 from y = 288; Label17 (opaque, later) lies over it.
    ElementModel model(model::faceTextMeasure());
    const QImage image = apptest::painted(model);
    QCOMPARE(image.pixelColor(56, 311), black);
    QCOMPARE(image.pixelColor(56, 336), black);
    QCOMPARE(image.pixelColor(57, 311), apptest::windowColour());
    // Above the glyphs the label's fill shows instead of the axis.
    for (int y = 312; y <= 316; ++y)
        QCOMPARE(image.pixelColor(56, y), apptest::windowColour());
}

void ElementPainterTest::hiddenPictureDrawsNothing() {
    ElementModel model(model::faceTextMeasure());
    ElementPainter painter(model);
    Buffer buffer(painter);
    const QRect stub = qt::toQRect(model.image(22).drawnPart());
    QVERIFY(model.image(22).isVisible());
    QCOMPARE(pixelsEqual(buffer.image, stub, red), stub.width() * stub.height());
    model.image(22).setVisible(false);
    buffer.paint(QRect(QPoint(0, 0), painter.size()));
    QCOMPARE(pixelsEqual(buffer.image, stub, red), 0);
}

void ElementPainterTest::repaintStaysInsideItsArea() {
    ElementModel model(model::faceTextMeasure());
    ElementPainter painter(model);
    Buffer buffer(painter);
    model.image(21).setVisible(true);
    // Only the left half of the overlay is repainted; the right half keeps the old picture.
    buffer.paint(QRect(48, 170, 20, 20));
    QCOMPARE(buffer.image.pixelColor(67, 178), red);
    QCOMPARE(buffer.image.pixelColor(68, 178), apptest::windowColour());
    QCOMPARE(buffer.image.pixelColor(80, 176), green);
}

void ElementPainterTest::longerCaptionGrowsToTheRight() {
    ElementModel model(model::faceTextMeasure());
    model.takeDirty();
    model::TextElement& count = model.label(11);
    const int oneDigit = count.rect().width;
    count.setCaption("10");
    QCOMPARE(count.rect().x, 48);
    QCOMPARE(count.rect().width, QFontMetrics(qt::elementFont({19, true})).horizontalAdvance("10"));
    QVERIFY(count.rect().width > oneDigit);
    const std::vector<layout::Rect> dirty = model.takeDirty();
    QCOMPARE(dirty.size(), std::size_t(1));
    QCOMPARE(qt::toQRect(dirty.front()), qt::toQRect(count.rect()));

    const QRect secondDigit(48 + oneDigit, 64, count.rect().width - oneDigit, 24);
    QVERIFY(pixelsNear(apptest::painted(model), secondDigit, blue) > 0);
}

void ElementPainterTest::repaintOfChangedCaptionsLeavesNothingBehind() {
    ElementModel model(model::faceTextMeasure());
    ElementPainter painter(model);
    Buffer buffer(painter);
    model.takeDirty();
    model::TextElement& count = model.label(11);
    // Each step: the captions written before the window repaints what changed. A shorter caption
    // must uncover the old box, also when it changed again before the repaint.
    const std::vector<std::vector<std::string>> steps = {
        {"12345"},
        { "7",    "1"},
        { "99",    "0"}
    };
    for (const std::vector<std::string>& captions : steps) {
        for (const std::string& caption : captions)
            count.setCaption(caption);
        buffer.paint(model.takeDirty());
        QCOMPARE(buffer.image, apptest::painted(model));
    }
}

void ElementPainterTest::paintsOnlyItsAreasWhereverTheDrawingLies_data() {
    QTest::addColumn<int>("ratio");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<QImage::Format>("format");

    // Where the drawing's top left corner lies in the image, in pixels of the image's ratio: a
    // canvas further down in its window, or scrolled up and left. Premultiplied is a window's
    // buffer on an X display of 24 bits; 16 bits per pixel is composed apart and converted.
    // clang-format off
    //                                    ratio  offset               format
    QTest::newRow("plain")              << 1 << QPoint(0, 0)      << QImage::Format_RGB32;
    QTest::newRow("further down")       << 1 << QPoint(31, 17)    << QImage::Format_RGB32;
    QTest::newRow("scrolled")           << 1 << QPoint(-8, -30) << QImage::Format_RGB32;
    QTest::newRow("dense")              << 2 << QPoint(0, 0)      << QImage::Format_RGB32;
    QTest::newRow("dense further down") << 2 << QPoint(31, 17)    << QImage::Format_RGB32;
    QTest::newRow("dense scrolled")     << 2 << QPoint(-8, -30) << QImage::Format_RGB32;
    QTest::newRow("premultiplied")      << 2 << QPoint(-8, -30)
                                        << QImage::Format_ARGB32_Premultiplied;
    QTest::newRow("16 bits")            << 1 << QPoint(31, 17)    << QImage::Format_RGB16;
    // clang-format on
}

// The painter writes into the image's own pixels: each pixel inside the areas is the whole
// drawing's at its place, every other pixel of the image is as it was.
void ElementPainterTest::paintsOnlyItsAreasWhereverTheDrawingLies() {
    QFETCH(int, ratio);
    QFETCH(QPoint, offset);
    QFETCH(QImage::Format, format);

    ElementModel model(model::faceTextMeasure());
    // The input wire lit, so that the areas hold more than one picture's pixels.
    model.image(21).setVisible(true);
    const QImage whole = apptest::painted(model, ratio).convertToFormat(format);
    QImage image(QSize(660, 600) * ratio, format);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(255, 0, 255));
    const QRgb untouched = image.pixel(0, 0);
    // Texts ("POČÍTADLO:" and the count), pictures, and one area that reaches past the drawing's
    // bottom right corner, which is 609 × 545.
    const QRegion areas = QRegion(10, 40, 90, 50) + QRect(48, 170, 20, 20) +
                          QRect(100, 300, 150, 40) + QRect(590, 530, 40, 40);
    ElementPainter painter(model, ratio);
    {
        QPainter onImage(&image);
        onImage.translate(offset);
        painter.paint(onImage, areas);
    }

    const QRegion painted = areas & QRect(QPoint(0, 0), painter.size());
    int inside = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QPoint device(x, y);
            const QPoint inDrawing = device - offset * ratio;
            const QPoint layoutPixel(int(std::floor(double(inDrawing.x()) / ratio)),
                                     int(std::floor(double(inDrawing.y()) / ratio)));
            const bool expectDrawing = painted.contains(layoutPixel);
            const QRgb expected = expectDrawing ? whole.pixel(inDrawing) : untouched;
            if (image.pixel(device) != expected)
                QFAIL(qPrintable(QString("device pixel %1,%2 is %3, not %4 (%5)")
                                     .arg(x)
                                     .arg(y)
                                     .arg(image.pixel(device), 0, 16)
                                     .arg(expected, 0, 16)
                                     .arg(expectDrawing ? "drawing" : "untouched")));
            inside += expectDrawing;
        }
    QCOMPARE(inside, (90 * 50 + 20 * 20 + 150 * 40 + 19 * 15) * ratio * ratio);
}

void ElementPainterTest::partThatCannotBeMadeIsPaintedAtOne() {
    // At this scale one line of a part's image alone would hold more bytes than Qt allows.
    constexpr int tooLarge = 1 << 17;
    ElementModel model(model::faceTextMeasure());
    model.image(21).setVisible(true);
    ElementPainter painter(model, tooLarge);
    QImage image(painter.size(), QImage::Format_RGB32);
    {
        QPainter onImage(&image);
        painter.paint(onImage, QRect(QPoint(0, 0), painter.size()));
    }
    QCOMPARE(image, apptest::painted(model, 1));
}

void ElementPainterTest::textStaysInsideItsRectangle_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("caption");

    // Columns: the label's number; the width every caption is measured at, 0 for its own width
    // (12 and 18 are the stored widths, narrower than the captions in this face: "0" is 13 px
    // wide, "in" 20 px, so their ink reaches past); a new caption, repainted as a handler's
    // change is, or empty for the stored one.
    // clang-format off
    //                                        number  width  caption
    QTest::newRow("Label6 own width")        << 6  << 0  << "";
    QTest::newRow("Label6 stored width")     << 6  << 12 << "";
    QTest::newRow("Label17 stored width")    << 17 << 18 << "";
    QTest::newRow("Label11 own width, 10")   << 11 << 0  << "10";
    QTest::newRow("Label11 stored width, 10") << 11 << 12 << "10";
    // clang-format on
}

// The column just right of a text's rectangle shows what the layout puts there, whatever the
// caption's glyphs would cover: each text is clipped to its rectangle.
void ElementPainterTest::textStaysInsideItsRectangle() {
    QFETCH(int, number);
    QFETCH(int, width);
    QFETCH(QString, caption);

    const model::TextMeasure ownWidth = model::faceTextMeasure();
    ElementModel model(
        width == 0 ? ownWidth
                   : model::TextMeasure([width](std::string_view, layout::Font) { return width; }));
    ElementPainter painter(model);
    Buffer buffer(painter);
    model::TextElement& text = model.label(number);
    if (!caption.isEmpty()) {
        model.takeDirty();
        text.setCaption(caption.toStdString());
        buffer.paint(model.takeDirty());
    }
    const QRect rect = qt::toQRect(text.rect());
    if (width != 0) {
        QCOMPARE(rect.width(), width);
        // The caption is wider than its rectangle, so unclipped ink would reach the column.
        QVERIFY(ownWidth(text.caption(), text.font()) > width);
    }
    int checked = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        const QPoint outside(rect.right() + 1, y);
        const QColor expected = layoutColourAt(model, outside);
        if (!expected.isValid())
            continue;
        QCOMPARE(buffer.image.pixelColor(outside), expected);
        ++checked;
    }
    QVERIFY(checked >= rect.height() / 2);
}

QTEST_MAIN(ElementPainterTest)

#include "element_painter_test.moc"
