#include "diagram_layout.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace layout {

namespace {

using enum PictureId;

// The level that lane `lane` shows in column `column`: bit `lane` of the column.
constexpr int laneLevel(int lane, int column) {
    return (column >> lane) & 1;
}

// Geometry of the waveform grid: lane L's base line (low level) and high level, column k's left
// edge.
constexpr int lowY(int lane) {
    return 336 + 48 * lane;
}
constexpr int highY(int lane) {
    return 320 + 48 * lane;
}
constexpr int columnX(int column) {
    return 56 + 16 * column;
}

// A lane changes level in column k (k >= 1) when bit `lane` of k flips, i.e. k is a multiple of
// 2^lane.
constexpr bool hasEdge(int lane, int column) {
    return column >= 1 && laneLevel(lane, column) != laneLevel(lane, column - 1);
}

// Names of the trace pieces. Each lane's level pieces and edge pieces run in column order, with
// two exceptions: lane `a`'s level piece of column 0 is Image76, and its edges of columns 10 and
// 12 swap names (Image143, Image142).
constexpr int levelNumber(int lane, int column) {
    switch (lane) {
    case 0:
        return 44 + column;
    case 1:
        return column == 0 ? 76 : 106 + column;
    case 2:
        return 153 + column;
    case 3:
        return 192 + column;
    default:
        return 227 + column;
    }
}

constexpr int edgeNumber(int lane, int column) {
    switch (lane) {
    case 0:
        return column == 1 ? 43 : 75 + column;
    case 1:
        return column == 10 ? 143 : column == 12 ? 142 : 137 + column / 2;
    case 2:
        return 184 + column / 4;
    case 3:
        return 223 + column / 8;
    default:
        return 259;
    }
}

// The diagram is declared as one run of elements; within it these image numbers follow one
// another in paint rank. The ranks 200-204 between Image191 and Image192 are the lane names.
struct RankRun {
    int firstNumber, lastNumber, firstRank;
};
// clang-format off
constexpr RankRun rankRuns[] = {
//   numbers    first rank
    { 37,  75,  45},    // base lines, axis, Image43 and the level pieces of `in`
    { 77, 106,  84},    // edges of `in`, columns 2-31
    { 76,  76, 114},    // level piece of `a`, column 0
    {107, 191, 115},    // `a` and `b`
    {192, 259, 205},    // `c` and `d`, after the lane names
};
// clang-format on

constexpr int rankOf(int number) {
    for (const RankRun& run : rankRuns)
        if (number >= run.firstNumber && number <= run.lastNumber)
            return run.firstRank + number - run.firstNumber;
    throw std::logic_error("not a diagram element");
}

// Element names live in this table so that the rows can point at them.
struct ImageName {
    char text[9]{};
    std::size_t length = 0;
};

constexpr int lastDiagramNumber = 259;

constexpr auto imageNames = [] {
    std::array<ImageName, lastDiagramNumber + 1> names{};
    for (int number = 1; number <= lastDiagramNumber; ++number) {
        ImageName& name = names[std::size_t(number)];
        for (char c : std::string_view("Image"))
            name.text[name.length++] = c;
        char digits[3]{};
        int count = 0;
        for (int rest = number; rest > 0; rest /= 10)
            digits[count++] = char('0' + rest % 10);
        while (count > 0)
            name.text[name.length++] = digits[--count];
    }
    return names;
}();

constexpr std::string_view imageName(int number) {
    const ImageName& name = imageNames[std::size_t(number)];
    return {name.text, name.length};
}

constexpr PictureRow row(int number, Rect rect, PictureId picture, bool visibleAtLoad) {
    return {imageName(number), rankOf(number), rect, picture, visibleAtLoad};
}

constexpr int fixedCount = 6;
constexpr int levelCount = laneCount * columnCount;
constexpr int edgeCount = 57;
constexpr int rowCount = fixedCount + levelCount + edgeCount;

constexpr auto diagramTable = [] {
    std::array<PictureRow, rowCount> rows{};
    std::size_t n = 0;
    // clang-format off
//                  number  x    y    w    h   picture   at load
    rows[n++] = row(37, {56, 336, 513,   1}, GridLine, true);  // base line of `in`
    rows[n++] = row(38, {56, 384, 513,   1}, GridLine, true);  // base line of `a`
    rows[n++] = row(39, {56, 432, 513,   1}, GridLine, true);  // base line of `b`
    rows[n++] = row(40, {56, 480, 513,   1}, GridLine, true);  // base line of `c`
    rows[n++] = row(41, {56, 528, 513,   1}, GridLine, true);  // base line of `d`
    rows[n++] = row(42, {56, 288,   1, 257}, Axis,     true);  // the axis
    // clang-format on
    for (int lane = 0; lane < laneCount; ++lane) {
        for (int column = 0; column < columnCount; ++column) {
            const int y = laneLevel(lane, column) ? highY(lane) : lowY(lane);
            // Only column 0, the start state, is shown when the window opens.
            rows[n++] =
                row(levelNumber(lane, column), {columnX(column), y, 17, 9}, TraceH, column == 0);
            if (hasEdge(lane, column))
                rows[n++] = row(edgeNumber(lane, column), {columnX(column), highY(lane), 9, 17},
                                TraceV, false);
        }
    }
    if (n != rows.size())
        throw std::logic_error("wrong number of trace pieces");
    std::sort(rows.begin(), rows.end(),
              [](const PictureRow& l, const PictureRow& r) { return l.rank < r.rank; });
    return rows;
}();

// The diagram fills ranks 45-272 without gaps, except for the five lane names at 200-204.
constexpr bool ranksFollowDeclaration() {
    int expected = 45;
    for (const PictureRow& r : diagramTable) {
        if (expected == 200)
            expected = 205;
        if (r.rank != expected++)
            return false;
    }
    return expected == 273;
}
static_assert(ranksFollowDeclaration());

void checkLaneColumn(int lane, int column) {
    if (lane < 0 || lane >= laneCount || column < 0 || column >= columnCount)
        throw std::out_of_range("no such lane or column");
}

} // namespace

std::span<const PictureRow> diagramRows() {
    return diagramTable;
}

int levelPiece(int lane, int column) {
    checkLaneColumn(lane, column);
    return levelNumber(lane, column);
}

int edgePiece(int lane, int column) {
    checkLaneColumn(lane, column);
    return hasEdge(lane, column) ? edgeNumber(lane, column) : 0;
}

} // namespace layout
