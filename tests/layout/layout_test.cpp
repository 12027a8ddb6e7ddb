#include "live_overlays.h"

#include "layout/diagram_layout.h"
#include "layout/picture.h"
#include "layout/schematic_layout.h"
#include "layout/window_layout.h"

#include <doctest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

using namespace layout;

namespace {

std::string imageName(int number) {
    return "Image" + std::to_string(number);
}

unsigned packed(Rgb c) {
    return unsigned(c.r) << 16 | unsigned(c.g) << 8 | unsigned(c.b);
}

constexpr unsigned white = 0xffffff;
constexpr unsigned background = 0xd4d0c8;
constexpr unsigned black = 0x000000;
constexpr unsigned red = 0xff0000;
constexpr unsigned green = 0x008000;

const PictureRow& image(int number) {
    const PictureRow& row = pictureRows()[std::size_t(number - 1)];
    if (row.name != imageName(number))
        throw std::logic_error("pictureRows() is not indexed by image number");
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

/// Names or numbers, space-separated: a failed comparison prints the whole list.
template <typename List> std::string listed(const List& list) {
    std::string text;
    for (const auto& item : list) {
        if (!text.empty())
            text += ' ';
        if constexpr (std::is_arithmetic_v<std::decay_t<decltype(item)>>)
            text += std::to_string(item);
        else
            text += item;
    }
    return text;
}

std::vector<std::string> images(int first, int last) {
    std::vector<std::string> names;
    for (int n = first; n <= last; ++n)
        names.push_back(imageName(n));
    return names;
}

std::vector<std::string> labels(std::initializer_list<int> numbers) {
    std::vector<std::string> names;
    for (int n : numbers)
        names.push_back("Label" + std::to_string(n));
    return names;
}

std::string paintEntryName(const PaintEntry& entry) {
    return std::string(entry.kind == PaintEntry::Kind::Picture ? pictureRows()[entry.index].name
                                                               : textRows()[entry.index].name);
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
std::vector<std::vector<int>> overlayGroups() {
    std::vector<std::vector<int>> groups;
    for (const testsupport::SignalOverlays& s : testsupport::signalOverlays) {
        groups.emplace_back(s.litAtOne.begin(), s.litAtOne.end());
        if (s.litAtZero != 0)
            groups.push_back({s.litAtZero});
    }
    groups.emplace_back(std::begin(testsupport::resetLine), std::end(testsupport::resetLine));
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
std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << "(" << r.x << ", " << r.y << ") " << r.width << " x " << r.height;
}
} // namespace layout

TEST_CASE("flipFlopSizeAndColourCounts") {
    const Picture& p = picture(PictureId::FlipFlop);
    CHECK(p.width() == 82);
    CHECK(p.height() == 92);
    std::map<unsigned, int> counts;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            ++counts[packed(p.pixel(x, y))];
    CHECK(counts.size() == std::size_t(4));
    CHECK(counts[white] == 3643);
    CHECK(counts[background] == 2783);
    CHECK(counts[black] == 790);
    CHECK(counts[red] == 328);
}

TEST_CASE("flipFlopPixels") {
    struct Row {
        const char* name;
        int x;
        int y;
        unsigned colour;
    };
    // clang-format off
    const Row rows[] = {
    //   step and what it shows       x   y   colour
        {"1 background top-left",     0,  0,  background},
        {"1 background right of box", 81, 30, background},
        {"1 background below box",    40, 85, background},
        {"1 background bottom-right", 81, 91, background},
        {"2 frame top-left",          17, 0,  black},
        {"2 frame inner corner",      18, 1,  black},
        {"2 frame bottom-right",      71, 78, black},
        {"2 frame right side",        70, 40, black},
        {"2 inside top-left",         19, 2,  white},
        {"2 inside bottom-right",     69, 76, white},
        {"2 just right of frame",     72, 40, background},
        {"2 just below frame",        40, 79, background},
        {"3 J stem top",              32, 11, black},
        {"3 J above stem",            33, 10, white},
        {"3 J stem bottom",           34, 20, black},
        {"3 J hook row 20 left",      26, 20, black},
        {"3 J hook row 20 right",     29, 20, black},
        {"3 J gap in row 20",         30, 20, white},
        {"3 J row 21 end",            33, 21, black},
        {"3 J right of row 21",       34, 21, white},
        {"3 J row 22",                28, 22, black},
        {"3 J left of row 22",        27, 22, white},
        {"4 wedge top at frame",      21, 33, black},
        {"4 wedge tip row 39",        43, 39, black},
        {"4 wedge tip row 40",        43, 40, black},
        {"4 right of tip",            44, 39, white},
        {"4 above tip",               43, 38, white},
        {"4 inside row 39",           30, 39, white},
        {"4 inside row 36",           20, 36, white},
        {"4 wedge bottom row",        21, 46, black},
        {"4 below wedge",             20, 47, white},
        {"5 K stem top",              25, 58, black},
        {"5 K stem bottom",           27, 69, black},
        {"5 K upper arm end",         35, 58, black},
        {"5 K joint",                 28, 63, black},
        {"5 K gap of row 66",         28, 66, white},
        {"5 K lower arm end",         36, 69, black},
        {"5 K right of row 68",       36, 68, white},
        {"6 bubble top",              73, 54, black},
        {"6 left of bubble top",      72, 54, background},
        {"6 right of bubble top",     79, 54, background},
        {"6 ring left side",          72, 58, black},
        {"6 ring right side",         81, 58, black},
        {"6 ring inside",             76, 58, white},
        {"6 inside edge row 57",      73, 57, white},
        {"6 inside row 56",           74, 56, white},
        {"6 ring row 56 right",       80, 56, black},
        {"6 outside row 56 right",    81, 56, background},
        {"6 bubble bottom",           78, 63, black},
        {"6 below bubble",            76, 64, background},
        {"7 J lead start",            2,  10, red},
        {"7 J lead at frame",         16, 12, red},
        {"7 frame beside J lead",     17, 11, black},
        {"7 above tie",               3,  9,  background},
        {"7 left of line",            1,  10, background},
        {"7 line bottom row left",    2,  91, red},
        {"7 line bottom row right",   4,  91, red},
        {"7 right of line bottom",    5,  91, background},
        {"7 left of line bottom",     1,  91, background},
        {"7 K lead left end",         0,  64, red},
        {"7 K lead at frame",         16, 65, red},
        {"7 blob top-left",           1,  62, red},
        {"7 blob bottom-right",       5,  66, red},
        {"7 beside blob",             0,  62, background},
        {"7 below blob",              5,  67, background},
    };
    // clang-format on
    for (const Row& row : rows)
        SUBCASE(row.name) {
            const int x = row.x;
            const int y = row.y;
            const unsigned colour = row.colour;
            CHECK(packed(picture(PictureId::FlipFlop).pixel(x, y)) == colour);
        }
}

TEST_CASE("plainPictures") {
    struct Row {
        const char* name;
        PictureId id;
        int width;
        int height;
        unsigned colour;
    };
    // clang-format off
    const Row rows[] = {
    //   picture         id                    width height colour
        {"PicIdleWireH", PictureId::IdleWireH, 1000, 2,    green},
        {"PicIdleWireV", PictureId::IdleWireV, 2,    1000, green},
        {"PicLiveWireH", PictureId::LiveWireH, 572,  3,    red},
        {"PicLiveWireV", PictureId::LiveWireV, 3,    414,  red},
        {"PicIdleDot",   PictureId::IdleDot,   4,    4,    green},
        {"PicLiveDot",   PictureId::LiveDot,   5,    5,    red},
        {"PicTraceH",    PictureId::TraceH,    800,  3,    black},
        {"PicTraceV",    PictureId::TraceV,    3,    584,  black},
        {"PicGridLine",  PictureId::GridLine,  800,  1,    black},
        {"PicAxis",      PictureId::Axis,      1,    584,  black},
    };
    // clang-format on
    for (const Row& row : rows)
        SUBCASE(row.name) {
            const PictureId id = row.id;
            const int width = row.width;
            const int height = row.height;
            const unsigned colour = row.colour;
            const Picture& p = picture(id);
            CHECK(p.width() == width);
            CHECK(p.height() == height);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    if (packed(p.pixel(x, y)) != colour)
                        FAIL("pixel (" << x << ", " << y << ")");
            CHECK(&picture(id) == &p); // one shared copy
        }
}

TEST_CASE("paintOrder") {
    struct Row {
        const char* name;
        int firstRank;
        int lastRank;
        std::vector<std::string> elements;
    };
    // clang-format off
    const Row rows[] = {
    //   ranks      first last elements in paint order
        {"1-20",    1,    20,  images(1, 20)},
        {"21-26",   21,   26,  labels({1, 4, 6, 8, 9, 10})},
        {"27-42",   27,   42,  images(21, 36)},
        {"43-44",   43,   44,  labels({11, 12})},
        {"45-83",   45,   83,  images(37, 75)},
        {"84-113",  84,   113, images(77, 106)},
        {"114",     114,  114, images(76, 76)},
        {"115-199", 115,  199, images(107, 191)},
        {"200-204", 200,  204, labels({13, 14, 15, 16, 17})},
        {"205-272", 205,  272, images(192, 259)},
        {"273-279", 273,  279, labels({2, 3, 7, 5, 18, 19, 20})},
        {"280-289", 280,  289, images(260, 269)},
        {"290",     290,  290, labels({21})},
        {"291-312", 291,  312, images(270, 291)},
    };
    // clang-format on
    for (const Row& row : rows)
        SUBCASE(row.name) {
            const int firstRank = row.firstRank;
            const int lastRank = row.lastRank;
            const std::vector<std::string>& elements = row.elements;
            CHECK(elements.size() == std::size_t(lastRank - firstRank + 1));
            const auto order = layout::paintOrder();
            CHECK(order.size() == std::size_t(312));
            std::vector<std::string> actual;
            for (int rank = firstRank; rank <= lastRank; ++rank)
                actual.push_back(paintEntryName(order[std::size_t(rank - 1)]));
            CHECK(listed(actual) == listed(elements));
        }
}

TEST_CASE("paintOrderCoversEveryElement") {
    const auto order = layout::paintOrder();
    CHECK(order.size() == std::size_t(312));
    std::set<std::string> seen;
    for (std::size_t i = 0; i < order.size(); ++i) {
        CHECK(paintEntryRank(order[i]) == int(i) + 1);
        seen.insert(paintEntryName(order[i]));
    }
    CHECK(seen.size() == std::size_t(312));
}

TEST_CASE("traceNames") {
    struct Row {
        const char* name;
        int lane;
        bool edge;
        int firstColumn;
        int lastColumn;
        int step;
        int firstNumber;
        int lastNumber;
    };
    // clang-format off
    const Row rows[] = {
    //   pieces           lane edge   first column last step first name last
        {"in level",      0,   false, 0,           31,  1,   44,        75},
        {"in edge 1",     0,   true,  1,           1,   1,   43,        43},
        {"in edges 2-31", 0,   true,  2,           31,  1,   77,        106},
        {"a level 0",     1,   false, 0,           0,   1,   76,        76},
        {"a level 1-31",  1,   false, 1,           31,  1,   107,       137},
        {"a edges 2-8",   1,   true,  2,           8,   2,   138,       141},
        {"a edge 10",     1,   true,  10,          10,  2,   143,       143},
        {"a edge 12",     1,   true,  12,          12,  2,   142,       142},
        {"a edges 14-30", 1,   true,  14,          30,  2,   144,       152},
        {"b level",       2,   false, 0,           31,  1,   153,       184},
        {"b edges",       2,   true,  4,           28,  4,   185,       191},
        {"c level",       3,   false, 0,           31,  1,   192,       223},
        {"c edges",       3,   true,  8,           24,  8,   224,       226},
        {"d level",       4,   false, 0,           31,  1,   227,       258},
        {"d edge",        4,   true,  16,          16,  1,   259,       259},
    };
    // clang-format on
    for (const Row& row : rows)
        SUBCASE(row.name) {
            const int lane = row.lane;
            const bool edge = row.edge;
            const int firstColumn = row.firstColumn;
            const int lastColumn = row.lastColumn;
            const int step = row.step;
            const int firstNumber = row.firstNumber;
            const int lastNumber = row.lastNumber;
            int number = firstNumber;
            for (int column = firstColumn; column <= lastColumn; column += step, ++number) {
                const int actual = edge ? edgePiece(lane, column) : levelPiece(lane, column);
                CHECK(actual == number);
            }
            CHECK(number - 1 == lastNumber);
        }
}

TEST_CASE("tracePositionsFollowWaveform") {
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
            CHECK(level.rect == Rect{x, high ? highY : lowY, 17, 9});
            CHECK(level.picture == PictureId::TraceH);
            ++levels;

            const bool changes = column > 0 && waveform[lane][column] != waveform[lane][column - 1];
            const int edgeNumber = edgePiece(lane, column);
            CHECK((edgeNumber != 0) == changes);
            if (changes) {
                const PictureRow& edge = image(edgeNumber);
                CHECK(edge.rect == Rect{x, highY, 9, 17});
                CHECK(edge.picture == PictureId::TraceV);
                ++laneEdges;
            }
        }
        CHECK(laneEdges == expectedEdges[lane]);
        edges += laneEdges;
    }
    CHECK(levels == 160);
    CHECK(edges == 57);
}

TEST_CASE("tracePiecesAreTheLevelAndEdgePieces") {
    std::set<int> expected;
    for (int lane = 0; lane < laneCount; ++lane)
        for (int column = 0; column < columnCount; ++column) {
            expected.insert(levelPiece(lane, column));
            if (edgePiece(lane, column) != 0)
                expected.insert(edgePiece(lane, column));
        }
    CHECK(expected.size() == std::size_t(217));
    // Together with the base lines and the axis they are all of the diagram.
    std::set<int> diagram;
    for (const PictureRow& row : diagramRows())
        diagram.insert(elementNumber(row.name));
    CHECK(diagramRows().size() == std::size_t(223));
    std::set<int> all = expected;
    all.insert({37, 38, 39, 40, 41, 42});
    CHECK(listed(diagram) == listed(all));
}

TEST_CASE("loadVisibility") {
    std::set<int> visible;
    // The flip-flops, the idle wires and dots, the inverted outputs' overlays, the diagram's
    // base lines and axis, and the level pieces of its column 0.
    for (int n = 1; n <= 20; ++n)
        visible.insert(n);
    for (int n = 270; n <= 280; ++n)
        visible.insert(n);
    for (int n = 37; n <= 42; ++n)
        visible.insert(n);
    visible.insert({260, 262, 264, 266, 268, 22, 25, 30, 32, 44, 76, 153, 192, 227});
    CHECK(visible.size() == std::size_t(51));

    int shown = 0;
    int hidden = 0;
    for (const PictureRow& row : pictureRows()) {
        CHECK(row.visibleAtLoad == (visible.count(elementNumber(row.name)) == 1));
        ++(row.visibleAtLoad ? shown : hidden);
    }
    CHECK(shown == 51);
    CHECK(hidden == 240);
}

TEST_CASE("everyLiveOverlayInExactlyOneGroup") {
    const std::vector<std::vector<int>> groups = overlayGroups();
    std::vector<int> grouped;
    for (const std::vector<int>& group : groups)
        grouped.insert(grouped.end(), group.begin(), group.end());
    std::set<int> liveElements;
    for (const PictureRow& row : schematicRows())
        if (isLive(row.picture))
            liveElements.insert(elementNumber(row.name));
    CHECK(liveElements.size() == std::size_t(32));
    CHECK(grouped.size() == std::size_t(32));
    CHECK(listed(std::set<int>(grouped.begin(), grouped.end())) == listed(liveElements));
}

TEST_CASE("eachGroupIsOneConductor") {
    // The overlays of a net, or of the reset line, join up: from any of them every other is
    // reached through overlays whose drawn parts overlap.
    for (const std::vector<int>& group : overlayGroups()) {
        std::set<int> reached{group.front()};
        for (bool grew = true; grew;) {
            grew = false;
            for (int candidate : group)
                if (reached.count(candidate) == 0)
                    for (int from : reached)
                        if (intersects(drawnPart(image(from)), drawnPart(image(candidate)))) {
                            reached.insert(candidate);
                            grew = true;
                            break;
                        }
        }
        CHECK_MESSAGE(reached.size() == group.size(), imageName(group.front())
                                                          << " is not joined to all of its group");
    }
}

TEST_CASE("overlaysOfDifferentGroupsDoNotTouch") {
    const std::vector<std::vector<int>> groups = overlayGroups();
    for (std::size_t g = 0; g < groups.size(); ++g)
        for (std::size_t h = g + 1; h < groups.size(); ++h)
            for (int l : groups[g])
                for (int r : groups[h])
                    CHECK_MESSAGE(!intersects(drawnPart(image(l)), drawnPart(image(r))),
                                  imageName(l) << " meets " << imageName(r));
}

TEST_CASE("overlaysLieOverTheirIdleConductors") {
    // Every live overlay covers exactly one idle element of its own shape, painted before it,
    // and every idle conductor has exactly one overlay: lighting a net paints over it.
    const auto rows = schematicRows();
    std::map<int, int> overlaysOfIdle;
    for (const PictureRow& live : rows) {
        if (!isLive(live.picture))
            continue;
        std::vector<std::string> under;
        for (const PictureRow& idle : rows)
            if (idle.picture == idleOf(live.picture) &&
                intersects(drawnPart(idle), drawnPart(live))) {
                under.emplace_back(idle.name);
                CHECK_MESSAGE(idle.rank < live.rank, live.name);
                ++overlaysOfIdle[elementNumber(idle.name)];
            }
        CHECK_MESSAGE(under.size() == 1, live.name << " over: " << listed(under));
    }
    for (const PictureRow& idle : rows)
        if (idle.picture == PictureId::IdleWireH || idle.picture == PictureId::IdleWireV ||
            idle.picture == PictureId::IdleDot)
            CHECK_MESSAGE(overlaysOfIdle[elementNumber(idle.name)] == 1, idle.name);
}

TEST_CASE("elementsStayInsideTheDrawing") {
    for (const PictureRow& row : schematicRows())
        CHECK_MESSAGE(drawnPart(row).bottom() <= 250, row.name);
    for (const PictureRow& row : pictureRows()) {
        CHECK_MESSAGE((row.rect.x >= 16 && row.rect.right() <= 608), row.name);
        CHECK_MESSAGE((row.rect.y >= 16 && row.rect.bottom() <= 544), row.name);
    }
}

TEST_CASE("partsAreInPaintOrder") {
    const auto byRank = [](const PictureRow& l, const PictureRow& r) { return l.rank < r.rank; };
    CHECK(layout::schematicRows().size() == std::size_t(68));
    CHECK(std::is_sorted(layout::schematicRows().begin(), layout::schematicRows().end(), byRank));
    CHECK(std::is_sorted(diagramRows().begin(), diagramRows().end(), byRank));
}
