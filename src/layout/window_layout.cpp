#include "window_layout.h"

#include "diagram_layout.h"
#include "schematic_layout.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

namespace layout {

namespace {

constexpr Font big{19, true};     // digits, lane names, output names, "1" marks
constexpr Font medium{16, true};  // the input's name
constexpr Font heading{11, true}; // "POČÍTADLO:" and the reset button
constexpr Font small{11, false};  // "LSB"

// clang-format off
// Stored sizes belong to the stored captions; the width follows the caption at run time.
constexpr TextRow texts[] = {
//   name       rank  at, stored size          caption        font    colour              transparent
    {"Label1",   21, {24, 232, 16, 20},       "in",          medium, colour::windowText, false},
    {"Label2",  273, {200, 208, 12, 24},      "1",           big,    colour::windowText, true },
    {"Label3",  274, {336, 208, 12, 24},      "1",           big,    colour::windowText, true },
    {"Label4",   22, {64, 208, 12, 24},       "1",           big,    colour::windowText, true },
    {"Label5",  276, {168, 112, 12, 24},      "a",           big,    colour::black,      false},
    {"Label6",   23, {120, 16, 12, 24},       "0",           big,    colour::black,      false},
    {"Label7",  275, {472, 208, 12, 24},      "1",           big,    colour::windowText, true },
    {"Label8",   24, {120, 88, 12, 24},       "0",           big,    colour::black,      false},
    {"Label9",   25, {120, 64, 12, 24},       "0",           big,    colour::black,      false},
    {"Label10",  26, {120, 40, 12, 24},       "0",           big,    colour::black,      false},
    {"Label11",  43, {48, 64, 12, 24},        "0",           big,    colour::blue,       false},
    {"Label12",  44, {16, 48, 75, 13},        "POČÍTADLO:",  heading, colour::windowText, false},
    {"Label13", 200, {40, 368, 12, 24},       "a",           big,    colour::windowText, false},
    {"Label14", 201, {40, 416, 13, 24},       "b",           big,    colour::windowText, false},
    {"Label15", 202, {40, 464, 12, 24},       "c",           big,    colour::windowText, false},
    {"Label16", 203, {40, 512, 13, 24},       "d",           big,    colour::windowText, false},
    {"Label17", 204, {40, 312, 18, 24},       "in",          big,    colour::windowText, false},
    {"Label18", 277, {304, 112, 13, 24},      "b",           big,    colour::black,      false},
    {"Label19", 278, {440, 112, 12, 24},      "c",           big,    colour::black,      false},
    {"Label20", 279, {576, 112, 13, 24},      "d",           big,    colour::black,      false},
    {"Label21", 290, {144, 100, 20, 13},      "LSB",         small,  colour::windowText, false},
};

constexpr ButtonRow buttons[] = {
//   name       at, size              caption       font     tab order
    {"BitBtn1", {40, 256, 25, 25},    "0",          big,     0},
    {"Button1", {80, 256, 75, 25},    "NULOVÁNÍ",   heading, 1},
};
// clang-format on

constexpr WindowLayout window{
    .caption = "Čítač",
    .outerBounds = {109, 91, 639, 584},
    .minClientWidth = 609,
    .minClientHeight = 545,
    .background = colour::background,
    .timerInterval = 500,
    .drawingWidth = 609,
    .drawingHeight = 545,
};

std::vector<PictureRow> collectPictures() {
    // Each name is read once; the sort compares the numbers.
    struct Numbered {
        int number;
        PictureRow row;
    };
    std::vector<Numbered> numbered;
    for (const std::span<const PictureRow> part : {schematicRows(), diagramRows()})
        for (const PictureRow& row : part)
            numbered.push_back({elementNumber(row.name), row});
    std::sort(numbered.begin(), numbered.end(),
              [](const Numbered& l, const Numbered& r) { return l.number < r.number; });
    std::vector<PictureRow> rows;
    rows.reserve(numbered.size());
    for (const Numbered& entry : numbered) {
        if (entry.number != int(rows.size()) + 1)
            throw std::logic_error("picture elements are not numbered 1 to N");
        rows.push_back(entry.row);
    }
    return rows;
}

std::vector<PaintEntry> collectPaintOrder() {
    struct Ranked {
        int rank;
        PaintEntry entry;
    };
    std::vector<Ranked> ranked;
    const auto pictures = pictureRows();
    for (std::size_t i = 0; i < pictures.size(); ++i)
        ranked.push_back({
            pictures[i].rank, {PaintEntry::Kind::Picture, int(i)}
        });
    for (std::size_t i = 0; i < std::size(texts); ++i)
        ranked.push_back({
            texts[i].rank, {PaintEntry::Kind::Text, int(i)}
        });
    std::sort(ranked.begin(), ranked.end(),
              [](const Ranked& l, const Ranked& r) { return l.rank < r.rank; });
    std::vector<PaintEntry> order;
    for (std::size_t i = 0; i < ranked.size(); ++i) {
        if (ranked[i].rank != int(i) + 1)
            throw std::logic_error("paint ranks are not 1 to N without gaps");
        order.push_back(ranked[i].entry);
    }
    return order;
}

} // namespace

const WindowLayout& windowLayout() {
    return window;
}

std::span<const TextRow> textRows() {
    return texts;
}
std::span<const ButtonRow> buttonRows() {
    return buttons;
}

std::span<const PictureRow> pictureRows() {
    static const std::vector<PictureRow> rows = collectPictures();
    return rows;
}

std::span<const PaintEntry> paintOrder() {
    static const std::vector<PaintEntry> order = collectPaintOrder();
    return order;
}

int elementNumber(std::string_view name) {
    const auto digits = name.find_first_of("0123456789");
    int number = 0;
    if (digits == std::string_view::npos ||
        std::from_chars(name.data() + digits, name.data() + name.size(), number).ec != std::errc())
        throw std::invalid_argument("no number in element name " + std::string(name));
    return number;
}

} // namespace layout
