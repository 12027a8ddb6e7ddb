#include "picture.h"

#include <array>
#include <stdexcept>
#include <utility>

namespace layout {

Picture::Picture(int width, int height, Rgb fill)
    : m_width(width)
    , m_height(height)
    , m_pixels(std::size_t(width) * std::size_t(height), fill) {}

void Picture::fill(int x0, int x1, int y0, int y1, Rgb colour) {
    if (x0 < 0 || y0 < 0 || x1 >= m_width || y1 >= m_height || x0 > x1 || y0 > y1)
        throw std::out_of_range("fill outside the picture");
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            m_pixels[index(x, y)] = colour;
}

namespace {

// The flip-flop symbol is painted in seven steps, each over the ones before. Every table below
// lists its pixels as the drawing is described, so it can be checked row by row.
// All ranges are inclusive.

struct Block {
    int x0, x1, y0, y1;
};

struct Run {
    int y, x0, x1;
};

struct ColourRun {
    int y, x0, x1;
    Rgb colour;
};

constexpr int flipFlopWidth = 82;
constexpr int flipFlopHeight = 92;

// Step 2: the box, a black frame 2 pixels thick around a white inside.
constexpr Block boxFrame{17, 71, 0, 78};
constexpr Block boxInside{19, 69, 2, 76};

// Step 3: the letter J, black: its stem, then its hook row by row.
constexpr Block letterJStem{32, 34, 11, 20};
// clang-format off
constexpr Run letterJHook[] = {
//    y   x0  x1
    {18, 27, 28},
    {19, 26, 28},
    {20, 26, 29},
    {21, 27, 33},
    {22, 28, 32},
};

// Step 4: the clock wedge, black, one run per row; its tip is at x 43 on rows 39-40.
constexpr Run clockWedge[] = {
//    y   x0  x1
    {33, 17, 21},
    {34, 17, 25},
    {35, 22, 28},
    {36, 26, 32},
    {37, 29, 35},
    {38, 33, 39},
    {39, 36, 43},
    {40, 36, 43},
    {41, 33, 39},
    {42, 29, 35},
    {43, 26, 32},
    {44, 22, 28},
    {45, 17, 25},
    {46, 17, 21},
};
// clang-format on

// Step 5: the letter K, black: its stem, then its arms row by row.
constexpr Block letterKStem{25, 27, 58, 69};
// clang-format off
constexpr Run letterKArms[] = {
//    y   x0  x1
    {58, 33, 35},
    {59, 32, 34},
    {60, 31, 33},
    {61, 30, 32},
    {62, 29, 31},
    {63, 28, 32},
    {64, 28, 32},
    {65, 31, 33},
    {66, 32, 34},
    {67, 32, 34},
    {68, 33, 35},
    {69, 33, 36},
};

// Step 6: the inversion bubble, a black ring with a white inside, rows 54-63.
constexpr ColourRun inversionBubble[] = {
//    y   x0  x1  colour
    {54, 73, 78, colour::black},
    {55, 72, 80, colour::black},
    {56, 72, 73, colour::black}, {56, 74, 78, colour::white}, {56, 79, 80, colour::black},
    {57, 72, 72, colour::black}, {57, 73, 79, colour::white}, {57, 80, 81, colour::black},
    {58, 72, 72, colour::black}, {58, 73, 79, colour::white}, {58, 80, 81, colour::black},
    {59, 72, 72, colour::black}, {59, 73, 79, colour::white}, {59, 80, 81, colour::black},
    {60, 72, 72, colour::black}, {60, 73, 79, colour::white}, {60, 80, 81, colour::black},
    {61, 72, 73, colour::black}, {61, 74, 78, colour::white}, {61, 79, 80, colour::black},
    {62, 72, 80, colour::black},
    {63, 73, 78, colour::black},
};

// Step 7: the red tie of J and K to logic 1, 3 pixels thick.
constexpr Block tieToOne[] = {
//   x0  x1  y0  y1
    { 2, 16, 10, 12},   // J lead, up to the frame at x 17
    { 2,  4, 10, 91},   // vertical line down to the bottom edge
    { 0, 16, 63, 65},   // K lead
    { 1,  5, 62, 66},   // junction blob where the K lead meets the line
};
// clang-format on

void fillBlock(Picture& p, const Block& b, Rgb colour) {
    p.fill(b.x0, b.x1, b.y0, b.y1, colour);
}

template <std::size_t N> void fillRuns(Picture& p, const Run (&runs)[N], Rgb colour) {
    for (const Run& r : runs)
        p.fill(r.x0, r.x1, r.y, r.y, colour);
}

Picture paintFlipFlop() {
    // 1: background
    Picture p(flipFlopWidth, flipFlopHeight, colour::background);
    // 2: box
    fillBlock(p, boxFrame, colour::black);
    fillBlock(p, boxInside, colour::white);
    // 3: J
    fillBlock(p, letterJStem, colour::black);
    fillRuns(p, letterJHook, colour::black);
    // 4: clock wedge
    fillRuns(p, clockWedge, colour::black);
    // 5: K
    fillBlock(p, letterKStem, colour::black);
    fillRuns(p, letterKArms, colour::black);
    // 6: inversion bubble
    for (const ColourRun& r : inversionBubble)
        p.fill(r.x0, r.x1, r.y, r.y, r.colour);
    // 7: tie to logic 1
    for (const Block& b : tieToOne)
        fillBlock(p, b, colour::liveRed);
    return p;
}

struct PlainPicture {
    PictureId id;
    int width;
    int height;
    Rgb colour;
};

// The ten one-colour pictures. Strips are longer than any element that uses them, so an element
// shows a bar of the strip's thickness.
// clang-format off
constexpr PlainPicture plainPictures[] = {
//   id                     width  height  colour
    {PictureId::IdleWireH,   1000,     2,  colour::idleGreen},
    {PictureId::IdleWireV,      2,  1000,  colour::idleGreen},
    {PictureId::LiveWireH,    572,     3,  colour::liveRed  },
    {PictureId::LiveWireV,      3,   414,  colour::liveRed  },
    {PictureId::IdleDot,        4,     4,  colour::idleGreen},
    {PictureId::LiveDot,        5,     5,  colour::liveRed  },
    {PictureId::TraceH,       800,     3,  colour::black    },
    {PictureId::TraceV,         3,   584,  colour::black    },
    {PictureId::GridLine,     800,     1,  colour::black    },
    {PictureId::Axis,           1,   584,  colour::black    },
};
// clang-format on

static_assert(std::size(plainPictures) + 1 == pictureCount);

constexpr const PlainPicture& plainPicture(PictureId id) {
    for (const PlainPicture& p : plainPictures)
        if (p.id == id)
            return p;
    throw std::invalid_argument("not a one-colour picture");
}

Picture build(PictureId id) {
    if (id == PictureId::FlipFlop)
        return paintFlipFlop();
    const PlainPicture& p = plainPicture(id);
    return Picture(p.width, p.height, p.colour);
}

template <std::size_t... I> std::array<Picture, pictureCount> buildAll(std::index_sequence<I...>) {
    return {build(PictureId(I))...};
}

} // namespace

const Picture& picture(PictureId id) {
    static const std::array<Picture, pictureCount> pictures =
        buildAll(std::make_index_sequence<pictureCount>());
    const auto index = std::size_t(id);
    if (index >= pictures.size())
        throw std::out_of_range("unknown picture");
    return pictures[index];
}

} // namespace layout
