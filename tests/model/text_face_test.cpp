// The window's embedded face: the widths that size the labels, and a glyph for every character
// the drawing can show. Plain C++, no Qt.
#include "layout/window_layout.h"
#include "model/text_face.h"

#include <doctest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr layout::Font big{19, true};
constexpr layout::Font medium{16, true};
constexpr layout::Font heading{11, true};
constexpr layout::Font small{11, false};

// The widths the labels had when Qt measured them in the installed DejaVu Sans: the same face,
// so the same rectangles.
TEST_CASE("widthsAsBefore") {
    struct Case {
        const char* caption;
        layout::Font font;
        int width;
    };
    // clang-format off
    //   caption        font     width
    const Case cases[] = {
        {"0",           big,     13},
        {"1",           big,     13},
        {"9",           big,     13},
        {"10",          big,     26},
        {"100",         big,     40},
        {"12345",       big,     66},
        {"in",          big,     20},
        {"a",           big,     13},
        {"b",           big,     14},
        {"c",           big,     11},
        {"d",           big,     14},
        {"in",          medium,  17},
        {"POČÍTADLO:",  heading, 74},
        {"LSB",         small,   21},
        {"",            big,     0},
    };
    // clang-format on
    for (const Case& c : cases) {
        const int width = model::TextFace::window().width(c.caption, c.font);
        CHECK_MESSAGE(width == c.width,
                      (std::string("\"") + c.caption + "\" at " +
                       std::to_string(c.font.pixelHeight) + " px: " + std::to_string(width) +
                       ", not " + std::to_string(c.width)));
    }
}

// The first glyph of a caption laid out alone.
const model::Glyph* glyphOf(std::string_view character, layout::Font font) {
    const auto placed = model::TextFace::window().layOut(character, font, 1);
    return placed.empty() ? nullptr : placed.front().glyph;
}

// Every character of a stored caption, and each one a handler writes (the decimal digits and
// the minus sign), has a glyph of its own in the face, not the one a missing character gets.
TEST_CASE("everyCharacterHasItsGlyph") {
    std::string shown = "-0123456789";
    for (const layout::TextRow& row : layout::textRows())
        shown += row.caption;
    for (const layout::Font font : {big, small}) {
        const model::Glyph* missing = glyphOf("\xef\xbf\xbd", font); // U+FFFD
        for (std::size_t at = 0; at < shown.size();) {
            // One UTF-8 character: its first byte and those that continue it.
            std::size_t end = at + 1;
            while (end < shown.size() && (std::uint8_t(shown[end]) & 0xc0) == 0x80)
                ++end;
            const std::string character = shown.substr(at, end - at);
            const model::Glyph* glyph = glyphOf(character, font);
            CHECK_MESSAGE((glyph && glyph != missing),
                          ("no glyph for \"" + character + "\" in the " +
                           (font.bold ? "bold" : "regular") + " face"));
            at = end;
        }
    }
}

// The rows of ink a caption's glyphs put above `top` (device pixels below the text's top edge),
// and the ink there.
struct Ink {
    int rows = 0;
    long total = 0;
};

Ink inkAbove(std::string_view caption, layout::Font font, int scale, int top) {
    std::vector<long> rows(std::size_t(std::max(top, 0)), 0);
    for (const model::PlacedGlyph& placed :
         model::TextFace::window().layOut(caption, font, scale)) {
        const model::Glyph& g = *placed.glyph;
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x)
                if (g.top + y >= 0 && g.top + y < top)
                    rows[std::size_t(g.top + y)] += g.coverage[std::size_t(y * g.width + x)];
    }
    Ink ink;
    for (const long row : rows) {
        ink.rows += row > 0;
        ink.total += row;
    }
    return ink;
}

// The first row of a caption's ink and the row after its last.
std::pair<int, int> inkRows(std::string_view caption, layout::Font font, int scale) {
    int first = 1 << 20;
    int end = -(1 << 20);
    for (const model::PlacedGlyph& placed :
         model::TextFace::window().layOut(caption, font, scale)) {
        const model::Glyph& g = *placed.glyph;
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x)
                if (g.coverage[std::size_t(y * g.width + x)] != 0) {
                    first = std::min(first, g.top + y);
                    end = std::max(end, g.top + y + 1);
                }
    }
    return {first, end};
}

// The accents of "POČÍTADLO:" have at least the rows and the ink that Qt 6.4 drew them with
// (QPainter, DejaVu Sans Bold at the same pixel size, FreeType's grey antialiasing), so that on
// a projector they are a caron and an acute, not the same grey dash.
TEST_CASE("accentsAsQtDrewThem") {
    struct Case {
        const char* letter;
        int scale;
        int rows;
        long ink;
    };
    // clang-format off
    //   letter scale rows  ink
    const Case cases[] = {
        {"Č",   1,    2,    842},
        {"Í",   1,    2,    490},
        {"Č",   2,    3,    2804},
        {"Í",   2,    3,    1960},
        {"Č",   3,    5,    7568},
        {"Í",   3,    5,    4432},
    };
    // clang-format on
    for (const Case& c : cases) {
        const Ink ink = inkAbove(c.letter, heading, c.scale, inkRows("T", heading, c.scale).first);
        CHECK_MESSAGE((ink.rows >= c.rows && ink.total >= c.ink),
                      (std::string(c.letter) + " at scale " + std::to_string(c.scale) +
                       ": its accent has " + std::to_string(ink.rows) + " rows and ink " +
                       std::to_string(ink.total) + ", Qt's " + std::to_string(c.rows) + " and " +
                       std::to_string(c.ink)));
    }
}

// A round capital stands no higher and no lower than a square one: "O" and "Č" overshoot the
// cap height and the baseline by the same rows at every scale.
TEST_CASE("overshootBothWays") {
    for (int scale = 1; scale <= 8; ++scale) {
        const auto extent = [&](std::string_view letter) {
            return inkRows(letter, heading, scale);
        };
        // Named apart: Emscripten's clang cannot take structured bindings into doctest's lambda.
        const std::pair<int, int> square = extent("T");
        const std::pair<int, int> round = extent("O");
        const int up = square.first - round.first;
        const int down = round.second - square.second;
        CHECK_MESSAGE(up == down,
                      ("at scale " + std::to_string(scale) + " O overshoots " + std::to_string(up) +
                       " rows up and " + std::to_string(down) + " down"));
    }
}

// No glyph of a caption reaches out of its label's rectangle, so no ink is cut, at any scale a
// screen gives the window: the stored captions and the numbers the handlers write.
TEST_CASE("noInkCut") {
    for (const layout::TextRow& row : layout::textRows()) {
        std::vector<std::string> captions{std::string(row.caption)};
        // A count is any number up to the largest: every digit in every place of a short one.
        if (row.caption == "0") {
            for (int n = 1; n <= 109; ++n)
                captions.push_back(std::to_string(n));
            captions.insert(captions.end(), {"1234567890", "2147483647"});
        }
        for (const std::string& caption : captions)
            for (int scale = 1; scale <= 8; ++scale) {
                const int width = model::TextFace::window().width(caption, row.font) * scale;
                const int height = row.rect.height * scale;
                int cut = 0;
                for (const model::PlacedGlyph& placed :
                     model::TextFace::window().layOut(caption, row.font, scale)) {
                    const model::Glyph& g = *placed.glyph;
                    for (int y = 0; y < g.height; ++y)
                        for (int x = 0; x < g.width; ++x) {
                            const int at = placed.x + g.left + x;
                            const int down = g.top + y;
                            cut += g.coverage[std::size_t(y * g.width + x)] != 0 &&
                                   (at < 0 || at >= width || down < 0 || down >= height);
                        }
                }
                CHECK_MESSAGE((cut == 0),
                              (std::string(row.name) + " \"" + caption + "\" at scale " +
                               std::to_string(scale) + ": " + std::to_string(cut) +
                               " pixels of ink outside its rectangle"));
            }
    }
}

} // namespace
