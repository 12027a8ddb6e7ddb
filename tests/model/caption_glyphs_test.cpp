// The window's face against frozen glyphs it did not make: for every caption the window can
// show, at scales 1 to 3, the glyphs and their places are those of tests/model/caption_glyphs.txt,
// which tools/caption_glyphs.cpp worked out from the installed fonts on its own. Plain C++, no Qt.
#include "layout/window_layout.h"
#include "model/text_face.h"

#include <doctest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

// tests/model/caption_glyphs.txt, built into the test so that it reads no file wherever it runs.
extern const std::string_view frozenCaptionGlyphs;

namespace {

// Reports like CHECK but also hands the outcome back, so a caller can skip what depends on it and
// go on with the next glyph or caption. REQUIRE would end the whole test case.
bool holds(bool ok, const std::string& what) {
    CHECK_MESSAGE(ok, what);
    return ok;
}

struct Frozen {
    int left = 0, top = 0, width = 0, height = 0;
    // One value from 0 to 255 per pixel, row by row from the top, width times height in all.
    std::vector<int> coverage;
};

struct Caption {
    bool bold;
    int pixelHeight;
    // Multiplies the pixel height: glyphs are looked up under the product of the two, while the
    // caption keeps both.
    int scale;
    std::string text;
    std::vector<int> xs;
};

using GlyphKey = std::tuple<bool, int, std::string>;

// The text between the first pair of quotes, and what follows it.
std::string quoted(std::istringstream& line) {
    std::string text;
    line >> std::ws;
    // Takes the opening quote, so that getline() can read up to the closing one. Reading with >>
    // would stop at the first space of a caption. The stream is left just behind the closing
    // quote, where the numbers follow.
    line.get();
    std::getline(line, text, '"');
    return text;
}

struct Reference {
    std::map<GlyphKey, Frozen> glyphs;
    std::vector<Caption> captions;
};

// Reads two kinds of record and passes over other lines. A glyph line is followed by one line of
// coverage per pixel row; a caption stands on a single line.
Reference read(std::string_view frozen) {
    Reference r;
    std::istringstream in{std::string(frozen)};
    std::string text;
    while (std::getline(in, text)) {
        std::istringstream line(text);
        std::string kind, face;
        line >> kind >> face;
        if (kind == "glyph") {
            int pixels = 0;
            line >> pixels;
            const std::string character = quoted(line);
            Frozen g;
            line >> g.left >> g.top >> g.width >> g.height;
            // Takes the pixel rows from the outer stream, so that the outer loop resumes at the
            // next record. Reusing the variable is possible because the line's own stream holds a
            // copy.
            for (int y = 0; y < g.height && std::getline(in, text); ++y)
                for (int x = 0; x < g.width; ++x) {
                    // Each pixel takes two characters, with two dots for zero: "..80ff" gives 0,
                    // 128 and 255.
                    const std::string hex = text.substr(std::size_t(2 * x), 2);
                    g.coverage.push_back(hex == ".." ? 0 : std::stoi(hex, nullptr, 16));
                }
            r.glyphs[{face == "bold", pixels, character}] = g;
        } else if (kind == "caption") {
            Caption c{face == "bold", 0, 0, {}, {}};
            line >> c.pixelHeight >> c.scale;
            c.text = quoted(line);
            std::string at;
            // Skips the word between the caption's text and its positions, which would otherwise
            // stop the number loop at once.
            line >> at;
            for (int x = 0; line >> x;)
                c.xs.push_back(x);
            r.captions.push_back(c);
        }
    }
    return r;
}

// Splits UTF-8 text into characters. Bytes of the form 10xxxxxx continue the one before, so 0xc3
// 0xa9 stays together as a single entry; going by bytes would give more entries than glyphs.
std::vector<std::string> characters(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = at + 1;
        while (end < text.size() && (std::uint8_t(text[end]) & 0xc0) == 0x80)
            ++end;
        out.push_back(text.substr(at, end - at));
        at = end;
    }
    return out;
}

// Each caption's glyphs, coverage for coverage, at the frozen places.
TEST_CASE("glyphsAsFrozen") {
    const Reference r = read(frozenCaptionGlyphs);
    // Without this, empty data would let the test pass, as the loop below would have nothing to
    // compare.
    CHECK_MESSAGE((r.captions.size() > 100), ("the frozen captions are missing"));
    // A glyph is compared where it first appears, and its place in every caption.
    std::set<GlyphKey> compared;
    for (const Caption& c : r.captions) {
        const std::string what = "\"" + c.text + "\" (" + (c.bold ? "bold" : "regular") + " " +
                                 std::to_string(c.pixelHeight) + " px, scale " +
                                 std::to_string(c.scale) + ")";
        const auto placed =
            model::TextFace::window().layOut(c.text, {c.pixelHeight, c.bold}, c.scale);
        const std::vector<std::string> text = characters(c.text);
        // The three lists are walked with one index below, so their lengths must agree first: one
        // glyph and one position per character.
        if (!holds(placed.size() == c.xs.size() && text.size() == c.xs.size(),
                   what + ": " + std::to_string(placed.size()) + " glyphs"))
            continue;
        for (std::size_t i = 0; i < placed.size(); ++i) {
            const std::string glyph = what + ", \"" + text[i] + "\"";
            CHECK_MESSAGE((placed[i].x == c.xs[i]), (glyph + " at " + std::to_string(placed[i].x) +
                                                     ", not " + std::to_string(c.xs[i])));
            // Keyed by the final pixel height, so 12 px at scale 2 and 24 px at scale 1 share one
            // frozen glyph.
            const GlyphKey key{c.bold, c.pixelHeight * c.scale, text[i]};
            if (!compared.insert(key).second)
                continue;
            const auto frozen = r.glyphs.find(key);
            if (!holds(frozen != r.glyphs.end(), glyph + " is not frozen"))
                continue;
            const Frozen& want = frozen->second;
            const model::Glyph& got = *placed[i].glyph;
            // The box comes before the pixels: the coverage lists can be compared index by index
            // only when width and height agree.
            if (!holds(got.left == want.left && got.top == want.top && got.width == want.width &&
                           got.height == want.height,
                       glyph + ": box " + std::to_string(got.left) + "," + std::to_string(got.top) +
                           " " + std::to_string(got.width) + "x" + std::to_string(got.height) +
                           ", not " + std::to_string(want.left) + "," + std::to_string(want.top) +
                           " " + std::to_string(want.width) + "x" + std::to_string(want.height)))
                continue;
            // Counts the differences so that a wrong glyph gives one message rather than one per
            // pixel.
            int differing = 0;
            for (std::size_t p = 0; p < want.coverage.size(); ++p)
                differing += got.coverage[p] != want.coverage[p];
            CHECK_MESSAGE((differing == 0),
                          (glyph + ": " + std::to_string(differing) + " of " +
                           std::to_string(want.coverage.size()) + " pixels differ"));
        }
    }
}

// Every stored caption is frozen in its font at every scale checked.
TEST_CASE("everyStoredCaptionFrozen") {
    // Looks from the stored captions towards the frozen ones. The test above walks only what is
    // frozen, so it would not notice a caption that was changed or added without being frozen.
    const Reference r = read(frozenCaptionGlyphs);
    std::set<std::tuple<bool, int, int, std::string>> frozen;
    for (const Caption& c : r.captions)
        frozen.insert({c.bold, c.pixelHeight, c.scale, c.text});
    for (const layout::TextRow& row : layout::textRows())
        for (int scale = 1; scale <= 3; ++scale)
            CHECK_MESSAGE((frozen.count({row.font.bold, row.font.pixelHeight, scale,
                                         std::string(row.caption)}) == 1),
                          (std::string(row.name) + "'s caption at scale " + std::to_string(scale) +
                           " is not frozen"));
}

} // namespace
