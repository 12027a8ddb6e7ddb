#include "schematic_layout.h"

#include <algorithm>
#include <array>

namespace layout {

namespace {

using enum PictureId;

constexpr bool shown = true;
constexpr bool hidden = false;

// Every conductor is a green idle element with its red live overlay right after it. Rows are
// grouped by conductor; the rank column gives the paint order. Departures from the usual
// "overlay at the idle element's corner, same length" are deliberate and marked.
// clang-format off
constexpr PictureRow schematicTable[] = {
//   name        rank  x    y    w    h     picture    at load
    // Stages 1 to 4; the names do not follow the stages.
    {"Image3",     3, { 72, 136,  89,  97}, FlipFlop,  shown },
    {"Image4",     4, {208, 136,  89,  97}, FlipFlop,  shown },
    {"Image1",     1, {344, 136,  89,  97}, FlipFlop,  shown },
    {"Image2",     2, {480, 136,  89,  97}, FlipFlop,  shown },

    // in: input riser, input wire into the clock of stage 1.
    {"Image260", 280, { 48, 176,  17,  74}, IdleWireV, shown },
    {"Image261", 281, { 48, 176,   9,  75}, LiveWireV, hidden},
    {"Image5",     5, { 48, 176,  41,  17}, IdleWireH, shown },
    {"Image21",   27, { 48, 176,  41,   9}, LiveWireH, hidden},

    // a: output stub, riser, clock wire into stage 2, display line, junction dot.
    {"Image6",     6, {144, 152,  41,  17}, IdleWireH, shown },
    {"Image24",   30, {144, 152,  41,   9}, LiveWireH, hidden},
    {"Image18",   18, {184,  96,  17,  82}, IdleWireV, shown },
    {"Image34",   40, {184,  96,   9,  83}, LiveWireV, hidden},
    {"Image7",     7, {184, 176,  41,  17}, IdleWireH, shown },
    {"Image23",   29, {184, 176,  41,   9}, LiveWireH, hidden},
    {"Image262", 282, {144,  96,  41,  17}, IdleWireH, shown },
    {"Image263", 283, {144,  96,  41,   9}, LiveWireH, hidden},
    {"Image280", 301, {183, 151,  17,  17}, IdleDot,   shown },
    {"Image283", 304, {183, 151,  17,  17}, LiveDot,   hidden},

    // b: output stub (overlay one pixel further left, 42 wide), riser, clock wire, display line,
    // junction dot.
    {"Image9",     9, {280, 152,  41,  17}, IdleWireH, shown },
    {"Image27",   33, {279, 152,  42,   9}, LiveWireH, hidden},
    {"Image19",   19, {320,  72,  17, 106}, IdleWireV, shown },
    {"Image35",   41, {320,  72,   9, 107}, LiveWireV, hidden},
    {"Image8",     8, {320, 176,  41,  17}, IdleWireH, shown },
    {"Image26",   32, {320, 176,  41,   9}, LiveWireH, hidden},
    {"Image264", 284, {144,  72, 177,  17}, IdleWireH, shown },
    {"Image265", 285, {144,  72, 177,   9}, LiveWireH, hidden},
    {"Image279", 300, {319, 151,  17,  17}, IdleDot,   shown },
    {"Image282", 303, {319, 151,  17,  17}, LiveDot,   hidden},

    // c: output stub (overlay one pixel further left, 42 wide), riser, clock wire (overlay
    // 40 wide), display line, junction dot.
    {"Image11",   11, {416, 152,  41,  17}, IdleWireH, shown },
    {"Image29",   35, {415, 152,  42,   9}, LiveWireH, hidden},
    {"Image17",   17, {456,  48,  17, 130}, IdleWireV, shown },
    {"Image36",   42, {456,  48,   9, 131}, LiveWireV, hidden},
    {"Image10",   10, {456, 176,  41,  17}, IdleWireH, shown },
    {"Image28",   34, {456, 176,  40,   9}, LiveWireH, hidden},
    {"Image266", 286, {144,  48, 313,  17}, IdleWireH, shown },
    {"Image267", 287, {144,  48, 313,   9}, LiveWireH, hidden},
    {"Image278", 299, {455, 151,  17,  17}, IdleDot,   shown },
    {"Image281", 302, {455, 151,  17,  17}, LiveDot,   hidden},

    // d: output stub, riser (overlay 129 tall), display line; no clock wire, no dot.
    {"Image12",   12, {552, 152,  41,  17}, IdleWireH, shown },
    {"Image31",   37, {552, 152,  41,   9}, LiveWireH, hidden},
    {"Image20",   20, {592,  24,  17, 130}, IdleWireV, shown },
    {"Image33",   39, {592,  24,   9, 129}, LiveWireV, hidden},
    {"Image268", 288, {144,  24, 449,  17}, IdleWireH, shown },
    {"Image269", 289, {144,  24, 449,   9}, LiveWireH, hidden},

    // Inverted outputs of stages 1 to 4: lit at load, since every output starts at 0.
    {"Image13",   13, {154, 193,  15,  17}, IdleWireH, shown },
    {"Image22",   28, {154, 193,  15,   9}, LiveWireH, shown },
    {"Image14",   14, {290, 193,  17,  17}, IdleWireH, shown },
    {"Image25",   31, {290, 193,  17,   9}, LiveWireH, shown },
    {"Image15",   15, {426, 193,  17,  17}, IdleWireH, shown },
    {"Image30",   36, {426, 193,  17,   9}, LiveWireH, shown },
    {"Image16",   16, {562, 193,  15,  17}, IdleWireH, shown },
    {"Image32",   38, {562, 193,  15,   9}, LiveWireH, shown },

    // Reset line: the risers of stages 1 to 4 (overlays start one row lower), the bus, the
    // junction dots at stages 1 to 3.
    {"Image270", 291, {112, 215,  17,  34}, IdleWireV, shown },
    {"Image288", 309, {112, 216,   9,  33}, LiveWireV, hidden},
    {"Image271", 292, {248, 215,  17,  26}, IdleWireV, shown },
    {"Image289", 310, {248, 216,   9,  25}, LiveWireV, hidden},
    {"Image272", 293, {384, 215,  17,  26}, IdleWireV, shown },
    {"Image290", 311, {384, 216,   9,  25}, LiveWireV, hidden},
    {"Image273", 294, {520, 215,  17,  26}, IdleWireV, shown },
    {"Image291", 312, {520, 216,   9,  25}, LiveWireV, hidden},
    {"Image274", 295, {112, 240, 409,  17}, IdleWireH, shown },
    {"Image287", 308, {112, 240, 409,   9}, LiveWireH, hidden},
    {"Image277", 298, {111, 239,  17,  17}, IdleDot,   shown },
    {"Image286", 307, {111, 239,  17,  17}, LiveDot,   hidden},
    {"Image276", 297, {247, 239,  17,  17}, IdleDot,   shown },
    {"Image285", 306, {247, 239,  17,  17}, LiveDot,   hidden},
    {"Image275", 296, {383, 239,  17,  17}, IdleDot,   shown },
    {"Image284", 305, {383, 239,  17,  17}, LiveDot,   hidden},
};
// clang-format on

static_assert(std::size(schematicTable) == 68);

constexpr auto paintOrdered = [] {
    std::array<PictureRow, std::size(schematicTable)> rows{};
    std::copy(std::begin(schematicTable), std::end(schematicTable), rows.begin());
    std::sort(rows.begin(), rows.end(),
              [](const PictureRow& l, const PictureRow& r) { return l.rank < r.rank; });
    return rows;
}();

} // namespace

std::span<const PictureRow> schematicRows() {
    return paintOrdered;
}

} // namespace layout
