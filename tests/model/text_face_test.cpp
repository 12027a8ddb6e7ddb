// The window's embedded face: the widths that size the labels, and a glyph for every character
// the drawing can show. Plain C++, no Qt.
#include "layout/window_layout.h"
#include "model/text_face.h"

#include <doctest.h>

#include <string>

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

} // namespace
