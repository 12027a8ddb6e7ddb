#include "live_overlays.h"

#include "layout/diagram_layout.h"
#include "layout/picture.h"
#include "layout/schematic_layout.h"
#include "layout/window_layout.h"

#include <QMap>
#include <QSet>
#include <QStringList>
#include <QTest>

#include <algorithm>
#include <map>

using namespace layout;

namespace {

QString imageName(int number) {
    return QStringLiteral("Image%1").arg(number);
}

QString qs(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

uint packed(Rgb c) {
    return uint(c.r) << 16 | uint(c.g) << 8 | uint(c.b);
}

constexpr uint white = 0xffffff;
constexpr uint background = 0xd4d0c8;
constexpr uint black = 0x000000;
constexpr uint red = 0xff0000;
constexpr uint green = 0x008000;

const PictureRow& image(int number) {
    const PictureRow& row = pictureRows()[std::size_t(number - 1)];
    if (qs(row.name) != imageName(number))
        qFatal("pictureRows() is not indexed by image number");
    return row;
}

/// The part of an element's rectangle that its picture covers: the picture sits unstretched at
/// the top-left corner and is clipped to the rectangle.
Rect drawnPart(const PictureRow& row) {
    const Picture& p = picture(row.picture);
    return {row.rect.x, row.rect.y, std::min(row.rect.width, p.width()),
            std::min(row.rect.height, p.height())};
}

bool intersects(const Rect& l, const Rect& r) {
    return l.x <= r.right() && r.x <= l.right() && l.y <= r.bottom() && r.y <= l.bottom();
}

QStringList images(int first, int last) {
    QStringList names;
    for (int n = first; n <= last; ++n)
        names << imageName(n);
    return names;
}

QStringList labels(std::initializer_list<int> numbers) {
    QStringList names;
    for (int n : numbers)
        names << QStringLiteral("Label%1").arg(n);
    return names;
}

QString paintEntryName(const PaintEntry& entry) {
    return entry.kind == PaintEntry::Kind::Picture ? qs(pictureRows()[entry.index].name)
                                                   : qs(textRows()[entry.index].name);
}

int paintEntryRank(const PaintEntry& entry) {
    return entry.kind == PaintEntry::Kind::Picture ? pictureRows()[entry.index].rank
                                                   : textRows()[entry.index].rank;
}

bool isLive(PictureId id) {
    return id == PictureId::LiveWireH || id == PictureId::LiveWireV || id == PictureId::LiveDot;
}

PictureId idleOf(PictureId live) {
    switch (live) {
    case PictureId::LiveWireH:
        return PictureId::IdleWireH;
    case PictureId::LiveWireV:
        return PictureId::IdleWireV;
    default:
        return PictureId::IdleDot;
    }
}

/// The groups of live overlays that light together: each signal's net, each inverted output,
/// the reset line.
QList<QList<int>> overlayGroups() {
    QList<QList<int>> groups;
    for (const testsupport::SignalOverlays& s : testsupport::signalOverlays) {
        groups << QList<int>(s.litAtOne.begin(), s.litAtOne.end());
        if (s.litAtZero != 0)
            groups << QList<int>{s.litAtZero};
    }
    groups << QList<int>(std::begin(testsupport::resetLine), std::end(testsupport::resetLine));
    return groups;
}

// The waveform of one cycle, one character per column 0..31: '1' where the lane is high.
const char* const waveform[laneCount] = {
    "01010101010101010101010101010101", // in
    "00110011001100110011001100110011", // a
    "00001111000011110000111100001111", // b
    "00000000111111110000000011111111", // c
    "00000000000000001111111111111111", // d
};

} // namespace

namespace layout {
// Lets failing comparisons print the rectangles.
char* toString(const Rect& r) {
    return QTest::toString(
        QStringLiteral("(%1, %2) %3 x %4").arg(r.x).arg(r.y).arg(r.width).arg(r.height));
}
} // namespace layout

class LayoutTest : public QObject {
    Q_OBJECT

private slots:
    void flipFlopSizeAndColourCounts();
    void flipFlopPixels_data();
    void flipFlopPixels();
    void plainPictures_data();
    void plainPictures();
    void paintOrder_data();
    void paintOrder();
    void paintOrderCoversEveryElement();
    void traceNames_data();
    void traceNames();
    void tracePositionsFollowWaveform();
    void tracePiecesAreTheLevelAndEdgePieces();
    void loadVisibility();
    void everyLiveOverlayInExactlyOneGroup();
    void eachGroupIsOneConductor();
    void overlaysOfDifferentGroupsDoNotTouch();
    void overlaysLieOverTheirIdleConductors();
    void elementsStayInsideTheDrawing();
    void partsAreInPaintOrder();
};

void LayoutTest::flipFlopSizeAndColourCounts() {
    const Picture& p = picture(PictureId::FlipFlop);
    QCOMPARE(p.width(), 82);
    QCOMPARE(p.height(), 92);
    std::map<uint, int> counts;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            ++counts[packed(p.pixel(x, y))];
    QCOMPARE(counts.size(), std::size_t(4));
    QCOMPARE(counts[white], 3643);
    QCOMPARE(counts[background], 2783);
    QCOMPARE(counts[black], 790);
    QCOMPARE(counts[red], 328);
}

void LayoutTest::flipFlopPixels_data() {
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<uint>("colour");

    // clang-format off
//                 step and what the pixel shows  x     y     colour
    QTest::newRow("1 background top-left")     << 0  << 0  << background;
    QTest::newRow("1 background right of box") << 81 << 30 << background;
    QTest::newRow("1 background below box")    << 40 << 85 << background;
    QTest::newRow("1 background bottom-right") << 81 << 91 << background;
    QTest::newRow("2 frame top-left")          << 17 << 0  << black;
    QTest::newRow("2 frame inner corner")      << 18 << 1  << black;
    QTest::newRow("2 frame bottom-right")      << 71 << 78 << black;
    QTest::newRow("2 frame right side")        << 70 << 40 << black;
    QTest::newRow("2 inside top-left")         << 19 << 2  << white;
    QTest::newRow("2 inside bottom-right")     << 69 << 76 << white;
    QTest::newRow("2 just right of frame")     << 72 << 40 << background;
    QTest::newRow("2 just below frame")        << 40 << 79 << background;
    QTest::newRow("3 J stem top")              << 32 << 11 << black;
    QTest::newRow("3 J above stem")            << 33 << 10 << white;
    QTest::newRow("3 J stem bottom")           << 34 << 20 << black;
    QTest::newRow("3 J hook row 20 left")      << 26 << 20 << black;
    QTest::newRow("3 J hook row 20 right")     << 29 << 20 << black;
    QTest::newRow("3 J gap in row 20")         << 30 << 20 << white;
    QTest::newRow("3 J row 21 end")            << 33 << 21 << black;
    QTest::newRow("3 J right of row 21")       << 34 << 21 << white;
    QTest::newRow("3 J row 22")                << 28 << 22 << black;
    QTest::newRow("3 J left of row 22")        << 27 << 22 << white;
    QTest::newRow("4 wedge top at frame")      << 21 << 33 << black;
    QTest::newRow("4 wedge tip row 39")        << 43 << 39 << black;
    QTest::newRow("4 wedge tip row 40")        << 43 << 40 << black;
    QTest::newRow("4 right of tip")            << 44 << 39 << white;
    QTest::newRow("4 above tip")               << 43 << 38 << white;
    QTest::newRow("4 inside row 39")           << 30 << 39 << white;
    QTest::newRow("4 inside row 36")           << 20 << 36 << white;
    QTest::newRow("4 wedge bottom row")        << 21 << 46 << black;
    QTest::newRow("4 below wedge")             << 20 << 47 << white;
    QTest::newRow("5 K stem top")              << 25 << 58 << black;
    QTest::newRow("5 K stem bottom")           << 27 << 69 << black;
    QTest::newRow("5 K upper arm end")         << 35 << 58 << black;
    QTest::newRow("5 K joint")                 << 28 << 63 << black;
    QTest::newRow("5 K gap of row 66")         << 28 << 66 << white;
    QTest::newRow("5 K lower arm end")         << 36 << 69 << black;
    QTest::newRow("5 K right of row 68")       << 36 << 68 << white;
    QTest::newRow("6 bubble top")              << 73 << 54 << black;
    QTest::newRow("6 left of bubble top")      << 72 << 54 << background;
    QTest::newRow("6 right of bubble top")     << 79 << 54 << background;
    QTest::newRow("6 ring left side")          << 72 << 58 << black;
    QTest::newRow("6 ring right side")         << 81 << 58 << black;
    QTest::newRow("6 ring inside")             << 76 << 58 << white;
    QTest::newRow("6 inside edge row 57")      << 73 << 57 << white;
    QTest::newRow("6 inside row 56")           << 74 << 56 << white;
    QTest::newRow("6 ring row 56 right")       << 80 << 56 << black;
    QTest::newRow("6 outside row 56 right")    << 81 << 56 << background;
    QTest::newRow("6 bubble bottom")           << 78 << 63 << black;
    QTest::newRow("6 below bubble")            << 76 << 64 << background;
    QTest::newRow("7 J lead start")            << 2  << 10 << red;
    QTest::newRow("7 J lead at frame")         << 16 << 12 << red;
    QTest::newRow("7 frame beside J lead")     << 17 << 11 << black;
    QTest::newRow("7 above tie")               << 3  << 9  << background;
    QTest::newRow("7 left of line")            << 1  << 10 << background;
    QTest::newRow("7 line bottom row left")    << 2  << 91 << red;
    QTest::newRow("7 line bottom row right")   << 4  << 91 << red;
    QTest::newRow("7 right of line bottom")    << 5  << 91 << background;
    QTest::newRow("7 left of line bottom")     << 1  << 91 << background;
    QTest::newRow("7 K lead left end")         << 0  << 64 << red;
    QTest::newRow("7 K lead at frame")         << 16 << 65 << red;
    QTest::newRow("7 blob top-left")           << 1  << 62 << red;
    QTest::newRow("7 blob bottom-right")       << 5  << 66 << red;
    QTest::newRow("7 beside blob")             << 0  << 62 << background;
    QTest::newRow("7 below blob")              << 5  << 67 << background;
    // clang-format on
}

void LayoutTest::flipFlopPixels() {
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(uint, colour);
    QCOMPARE(packed(picture(PictureId::FlipFlop).pixel(x, y)), colour);
}

void LayoutTest::plainPictures_data() {
    QTest::addColumn<PictureId>("id");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<uint>("colour");

    // clang-format off
//                 picture           id                      width   height  colour
    QTest::newRow("PicIdleWireH") << PictureId::IdleWireH << 1000 << 2    << green;
    QTest::newRow("PicIdleWireV") << PictureId::IdleWireV << 2    << 1000 << green;
    QTest::newRow("PicLiveWireH") << PictureId::LiveWireH << 572  << 3    << red;
    QTest::newRow("PicLiveWireV") << PictureId::LiveWireV << 3    << 414  << red;
    QTest::newRow("PicIdleDot")   << PictureId::IdleDot   << 4    << 4    << green;
    QTest::newRow("PicLiveDot")   << PictureId::LiveDot   << 5    << 5    << red;
    QTest::newRow("PicTraceH")    << PictureId::TraceH    << 800  << 3    << black;
    QTest::newRow("PicTraceV")    << PictureId::TraceV    << 3    << 584  << black;
    QTest::newRow("PicGridLine")  << PictureId::GridLine  << 800  << 1    << black;
    QTest::newRow("PicAxis")      << PictureId::Axis      << 1    << 584  << black;
    // clang-format on
}

void LayoutTest::plainPictures() {
    QFETCH(PictureId, id);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(uint, colour);
    const Picture& p = picture(id);
    QCOMPARE(p.width(), width);
    QCOMPARE(p.height(), height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (packed(p.pixel(x, y)) != colour)
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2)").arg(x).arg(y)));
    QCOMPARE(&picture(id), &p); // one shared copy
}

void LayoutTest::paintOrder_data() {
    QTest::addColumn<int>("firstRank");
    QTest::addColumn<int>("lastRank");
    QTest::addColumn<QStringList>("elements");

    // clang-format off
//                 ranks        first  last   elements in paint order
    QTest::newRow("1-20")    << 1   << 20  << images(1, 20);
    QTest::newRow("21-26")   << 21  << 26  << labels({1, 4, 6, 8, 9, 10});
    QTest::newRow("27-42")   << 27  << 42  << images(21, 36);
    QTest::newRow("43-44")   << 43  << 44  << labels({11, 12});
    QTest::newRow("45-83")   << 45  << 83  << images(37, 75);
    QTest::newRow("84-113")  << 84  << 113 << images(77, 106);
    QTest::newRow("114")     << 114 << 114 << images(76, 76);
    QTest::newRow("115-199") << 115 << 199 << images(107, 191);
    QTest::newRow("200-204") << 200 << 204 << labels({13, 14, 15, 16, 17});
    QTest::newRow("205-272") << 205 << 272 << images(192, 259);
    QTest::newRow("273-279") << 273 << 279 << labels({2, 3, 7, 5, 18, 19, 20});
    QTest::newRow("280-289") << 280 << 289 << images(260, 269);
    QTest::newRow("290")     << 290 << 290 << labels({21});
    QTest::newRow("291-312") << 291 << 312 << images(270, 291);
    // clang-format on
}

void LayoutTest::paintOrder() {
    QFETCH(int, firstRank);
    QFETCH(int, lastRank);
    QFETCH(QStringList, elements);
    QCOMPARE(elements.size(), lastRank - firstRank + 1);
    const auto order = layout::paintOrder();
    QCOMPARE(order.size(), std::size_t(312));
    QStringList actual;
    for (int rank = firstRank; rank <= lastRank; ++rank)
        actual << paintEntryName(order[std::size_t(rank - 1)]);
    QCOMPARE(actual, elements);
}

void LayoutTest::paintOrderCoversEveryElement() {
    const auto order = layout::paintOrder();
    QCOMPARE(order.size(), std::size_t(312));
    QSet<QString> seen;
    for (std::size_t i = 0; i < order.size(); ++i) {
        QCOMPARE(paintEntryRank(order[i]), int(i) + 1);
        seen.insert(paintEntryName(order[i]));
    }
    QCOMPARE(seen.size(), 312);
}

void LayoutTest::traceNames_data() {
    QTest::addColumn<int>("lane");
    QTest::addColumn<bool>("edge");
    QTest::addColumn<int>("firstColumn");
    QTest::addColumn<int>("lastColumn");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("firstNumber");
    QTest::addColumn<int>("lastNumber");

    // clang-format off
//                 pieces             lane edge     columns: first, last, step  names: first, last
    QTest::newRow("in level")      << 0 << false << 0  << 31 << 1 << 44  << 75;
    QTest::newRow("in edge 1")     << 0 << true  << 1  << 1  << 1 << 43  << 43;
    QTest::newRow("in edges 2-31") << 0 << true  << 2  << 31 << 1 << 77  << 106;
    QTest::newRow("a level 0")     << 1 << false << 0  << 0  << 1 << 76  << 76;
    QTest::newRow("a level 1-31")  << 1 << false << 1  << 31 << 1 << 107 << 137;
    QTest::newRow("a edges 2-8")   << 1 << true  << 2  << 8  << 2 << 138 << 141;
    QTest::newRow("a edge 10")     << 1 << true  << 10 << 10 << 2 << 143 << 143;
    QTest::newRow("a edge 12")     << 1 << true  << 12 << 12 << 2 << 142 << 142;
    QTest::newRow("a edges 14-30") << 1 << true  << 14 << 30 << 2 << 144 << 152;
    QTest::newRow("b level")       << 2 << false << 0  << 31 << 1 << 153 << 184;
    QTest::newRow("b edges")       << 2 << true  << 4  << 28 << 4 << 185 << 191;
    QTest::newRow("c level")       << 3 << false << 0  << 31 << 1 << 192 << 223;
    QTest::newRow("c edges")       << 3 << true  << 8  << 24 << 8 << 224 << 226;
    QTest::newRow("d level")       << 4 << false << 0  << 31 << 1 << 227 << 258;
    QTest::newRow("d edge")        << 4 << true  << 16 << 16 << 1 << 259 << 259;
    // clang-format on
}

void LayoutTest::traceNames() {
    QFETCH(int, lane);
    QFETCH(bool, edge);
    QFETCH(int, firstColumn);
    QFETCH(int, lastColumn);
    QFETCH(int, step);
    QFETCH(int, firstNumber);
    QFETCH(int, lastNumber);
    int number = firstNumber;
    for (int column = firstColumn; column <= lastColumn; column += step, ++number) {
        const int actual = edge ? edgePiece(lane, column) : levelPiece(lane, column);
        QCOMPARE(actual, number);
    }
    QCOMPARE(number - 1, lastNumber);
}

void LayoutTest::tracePositionsFollowWaveform() {
    // lane:                          in   a   b  c  d
    const int expectedEdges[laneCount] = {31, 15, 7, 3, 1};
    int levels = 0;
    int edges = 0;
    for (int lane = 0; lane < laneCount; ++lane) {
        const int highY = 320 + 48 * lane;
        const int lowY = 336 + 48 * lane;
        int laneEdges = 0;
        for (int column = 0; column < columnCount; ++column) {
            const bool high = waveform[lane][column] == '1';
            const int x = 56 + 16 * column;
            const PictureRow& level = image(levelPiece(lane, column));
            QCOMPARE(level.rect, (Rect{x, high ? highY : lowY, 17, 9}));
            QCOMPARE(level.picture, PictureId::TraceH);
            ++levels;

            const bool changes = column > 0 && waveform[lane][column] != waveform[lane][column - 1];
            const int edgeNumber = edgePiece(lane, column);
            QCOMPARE(edgeNumber != 0, changes);
            if (changes) {
                const PictureRow& edge = image(edgeNumber);
                QCOMPARE(edge.rect, (Rect{x, highY, 9, 17}));
                QCOMPARE(edge.picture, PictureId::TraceV);
                ++laneEdges;
            }
        }
        QCOMPARE(laneEdges, expectedEdges[lane]);
        edges += laneEdges;
    }
    QCOMPARE(levels, 160);
    QCOMPARE(edges, 57);
}

void LayoutTest::tracePiecesAreTheLevelAndEdgePieces() {
    QSet<int> expected;
    for (int lane = 0; lane < laneCount; ++lane)
        for (int column = 0; column < columnCount; ++column) {
            expected.insert(levelPiece(lane, column));
            if (edgePiece(lane, column) != 0)
                expected.insert(edgePiece(lane, column));
        }
    QCOMPARE(expected.size(), 217);
    // Together with the base lines and the axis they are all of the diagram.
    QSet<int> diagram;
    for (const PictureRow& row : diagramRows())
        diagram.insert(elementNumber(row.name));
    QCOMPARE(diagramRows().size(), std::size_t(223));
    QCOMPARE(diagram, (expected + QSet<int>{37, 38, 39, 40, 41, 42}));
}

void LayoutTest::loadVisibility() {
    QSet<int> visible;
    // The flip-flops, the idle wires and dots, the inverted outputs' overlays, the diagram's
    // base lines and axis, and the level pieces of its column 0.
    for (int n = 1; n <= 20; ++n)
        visible.insert(n);
    for (int n = 270; n <= 280; ++n)
        visible.insert(n);
    for (int n = 37; n <= 42; ++n)
        visible.insert(n);
    visible += {260, 262, 264, 266, 268, 22, 25, 30, 32, 44, 76, 153, 192, 227};
    QCOMPARE(visible.size(), 51);

    int shown = 0;
    int hidden = 0;
    for (const PictureRow& row : pictureRows()) {
        QCOMPARE(row.visibleAtLoad, visible.contains(elementNumber(row.name)));
        ++(row.visibleAtLoad ? shown : hidden);
    }
    QCOMPARE(shown, 51);
    QCOMPARE(hidden, 240);
}

void LayoutTest::everyLiveOverlayInExactlyOneGroup() {
    const QList<QList<int>> groups = overlayGroups();
    QList<int> grouped;
    for (const QList<int>& group : groups)
        grouped += group;
    QSet<int> liveElements;
    for (const PictureRow& row : schematicRows())
        if (isLive(row.picture))
            liveElements.insert(elementNumber(row.name));
    QCOMPARE(liveElements.size(), 32);
    QCOMPARE(grouped.size(), 32);
    QCOMPARE(QSet<int>(grouped.begin(), grouped.end()), liveElements);
}

void LayoutTest::eachGroupIsOneConductor() {
    // The overlays of a net, or of the reset line, join up: from any of them every other is
    // reached through overlays whose drawn parts overlap.
    for (const QList<int>& group : overlayGroups()) {
        QSet<int> reached{group.first()};
        for (bool grew = true; grew;) {
            grew = false;
            for (int candidate : group)
                if (!reached.contains(candidate))
                    for (int from : reached)
                        if (intersects(drawnPart(image(from)), drawnPart(image(candidate)))) {
                            reached.insert(candidate);
                            grew = true;
                            break;
                        }
        }
        QVERIFY2(reached.size() == group.size(),
                 qPrintable(imageName(group.first()) + " is not joined to all of its group"));
    }
}

void LayoutTest::overlaysOfDifferentGroupsDoNotTouch() {
    const QList<QList<int>> groups = overlayGroups();
    for (qsizetype g = 0; g < groups.size(); ++g)
        for (qsizetype h = g + 1; h < groups.size(); ++h)
            for (int l : groups[g])
                for (int r : groups[h])
                    QVERIFY2(!intersects(drawnPart(image(l)), drawnPart(image(r))),
                             qPrintable(imageName(l) + " meets " + imageName(r)));
}

void LayoutTest::overlaysLieOverTheirIdleConductors() {
    // Every live overlay covers exactly one idle element of its own shape, painted before it,
    // and every idle conductor has exactly one overlay: lighting a net paints over it.
    const auto rows = schematicRows();
    QMap<int, int> overlaysOfIdle;
    for (const PictureRow& live : rows) {
        if (!isLive(live.picture))
            continue;
        QStringList under;
        for (const PictureRow& idle : rows)
            if (idle.picture == idleOf(live.picture) &&
                intersects(drawnPart(idle), drawnPart(live))) {
                under << qs(idle.name);
                QVERIFY2(idle.rank < live.rank, live.name.data());
                ++overlaysOfIdle[elementNumber(idle.name)];
            }
        QVERIFY2(under.size() == 1, qPrintable(qs(live.name) + " over: " + under.join(' ')));
    }
    for (const PictureRow& idle : rows)
        if (idle.picture == PictureId::IdleWireH || idle.picture == PictureId::IdleWireV ||
            idle.picture == PictureId::IdleDot)
            QVERIFY2(overlaysOfIdle.value(elementNumber(idle.name)) == 1, idle.name.data());
}

void LayoutTest::elementsStayInsideTheDrawing() {
    for (const PictureRow& row : schematicRows())
        QVERIFY2(drawnPart(row).bottom() <= 250, row.name.data());
    for (const PictureRow& row : pictureRows()) {
        QVERIFY2(row.rect.x >= 16 && row.rect.right() <= 608, row.name.data());
        QVERIFY2(row.rect.y >= 16 && row.rect.bottom() <= 544, row.name.data());
    }
}

void LayoutTest::partsAreInPaintOrder() {
    const auto byRank = [](const PictureRow& l, const PictureRow& r) { return l.rank < r.rank; };
    QCOMPARE(layout::schematicRows().size(), std::size_t(68));
    QVERIFY(std::is_sorted(layout::schematicRows().begin(), layout::schematicRows().end(), byRank));
    QVERIFY(std::is_sorted(diagramRows().begin(), diagramRows().end(), byRank));
}

QTEST_APPLESS_MAIN(LayoutTest)

#include "layout_test.moc"
