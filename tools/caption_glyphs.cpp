// Writes the frozen glyphs of every caption the window can show, worked out apart from the
// program's own face: from the installed DejaVu fonts themselves (not the cut-down copy), their
// kerning as stb_truetype reads it from the fonts' positioning table, and the heights snapped to
// the face's zones in exact integer arithmetic. The test of the window's face compares its glyphs
// with these; a change is written only by the `caption_glyphs` target, which says what changed.
//
// Usage: caption_glyphs FONT_DIRECTORY OUTPUT_FILE
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#include "layout/window_layout.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The decimal numbers a counter label can show besides its stored caption: every one- and
// two-digit count, those that put a 0 after another digit, and the longest.
std::vector<std::string> numbers() {
    std::vector<std::string> shown;
    // Running on to 109 adds 100 to 109, so that a 0 is also placed after another 0, as in 100.
    for (int n = 0; n <= 109; ++n)
        shown.push_back(std::to_string(n));
    shown.push_back("2147483647");
    return shown;
}

bool isNumber(std::string_view caption) {
    // The empty test is needed because all_of holds for an empty range; a sign or a space also
    // makes a caption no number.
    return !caption.empty() &&
           std::all_of(caption.begin(), caption.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// n / d rounded half away from zero, d > 0.
long roundDiv(long n, long d) {
    // C++ division drops the fraction towards zero, so a negative n is negated, rounded and
    // negated back: 5 / 2 gives 3 and -5 / 2 gives -3.
    return n >= 0 ? (2 * n + d) / (2 * d) : -((-2 * n + d) / (2 * d));
}

// n / d rounded down, d > 0.
long floorDiv(long n, long d) {
    // A negative n is rounded up in size before the sign returns: -7 / 2 becomes -((7 + 1) / 2) =
    // -4. Callers get a ceiling by negating both n and the result.
    return n >= 0 ? n / d : -((-n + d - 1) / d);
}

// A font with the file it was read from. info points into bytes, so the two must stay together:
// moving a Font keeps the buffer and the pointer valid, but a copy's info would still point into
// the first one's bytes.
struct Font {
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    long em = 0;
    long ascent = 0;
};

Font load(const std::string& path) {
    Font f;
    std::ifstream in(path, std::ios::binary);
    f.bytes.assign(std::istreambuf_iterator<char>(in), {});
    // A file that can't be opened leaves bytes empty, so a missing font and an unusable one end in
    // the same exception, which main reports.
    if (f.bytes.empty() || !stbtt_InitFont(&f.info, f.bytes.data(), 0))
        throw std::runtime_error("cannot read " + path);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&f.info, &ascent, &descent, &gap);
    f.ascent = ascent;
    // The scale for an em of one pixel is 1 / units per em; lround clears the float error from its
    // inverse, so all later sums can be exact integers.
    f.em = std::lround(1.0f / stbtt_ScaleForMappingEmToPixels(&f.info, 1.0f));
    return f;
}

// Decodes UTF-8, which must be well formed: the lead byte alone settles how many bytes are read
// after it.
std::vector<char32_t> characters(std::string_view text) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto b = std::uint8_t(text[i]);
        const int more = b < 0x80 ? 0 : b < 0xe0 ? 1 : b < 0xf0 ? 2 : 3;
        // The mask keeps the lead byte's payload: five bits of two bytes, four of three, three of
        // four. For c3 a9, c3 & 1f is 3, and 3 << 6 | 29 gives e9.
        char32_t c = more == 0 ? b : b & (0x3f >> more);
        for (int k = 1; k <= more; ++k)
            c = c << 6 | (std::uint8_t(text[i + std::size_t(k)]) & 0x3f);
        out.push_back(c);
        i += std::size_t(more) + 1;
    }
    return out;
}

// The face's heights in its units: the baseline, x-height, cap height and ascender; the round
// glyphs overshoot the first three by the same amount both ways once snapped.
constexpr long baseline = 0, xHeight = 1120, capHeight = 1493, ascender = 1556, overshoot = 27;
// The far edges of the overshoot zones in font units. The baseline's reaches 29 down where the
// others reach 27 up, yet Snap moves all three by the same whole number of pixels.
constexpr long baselineOvershoot = -29, xOvershoot = 1147, capOvershoot = 1520;

// A glyph's coverage, one byte a pixel, row by row from the top. left counts from the pen position
// and top down from the line's top; a glyph without ink has zero width and height.
struct Image {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<std::uint8_t> coverage;
};

// A vertex's height after snapping, in 1/k pixel.
class Snap {
public:
    // Reads the outline once and copies what it needs, so the caller may overwrite the vertices
    // afterwards. The knots it builds map font units to whole pixels, and at() interpolates
    // between them.
    Snap(const stbtt_vertex* v, int count, long pixels, long em)
        : m_pixels(pixels)
        , m_em(em)
        , m_k(roundDiv(em, pixels)) {
        // Contours: a mark lies wholly above the cap height's overshoot.
        std::vector<long> body;
        std::set<long> flat;
        for (int start = 0; start < count;) {
            int end = start + 1;
            while (end < count && v[end].type != STBTT_vmove)
                ++end;
            std::vector<long> ys;
            for (int i = start; i < end; ++i) {
                // Control points count as well as end points, so a contour's range may reach a
                // little past its drawn curve.
                ys.push_back(v[i].y);
                if (v[i].type == STBTT_vcurve)
                    ys.push_back(v[i].cy);
            }
            const long low = *std::min_element(ys.begin(), ys.end());
            const long high = *std::max_element(ys.begin(), ys.end());
            // Marks get their own snapping, since the knots describe the letter's body. m_contour
            // holds one entry for each vertex: the index of its mark, or -1 for the body.
            const bool mark = low > capOvershoot;
            for (int i = start; i < end; ++i)
                m_contour.push_back(mark ? long(m_marks.size()) : -1);
            if (mark) {
                m_marks.push_back({low, high});
            } else {
                body.insert(body.end(), ys.begin(), ys.end());
                // Only straight horizontal lines count as flat edges; a contour's first vertex is
                // a move and has no line leading to it.
                for (int i = start + 1; i < end; ++i)
                    if (v[i].type == STBTT_vline && v[i].y == v[i - 1].y)
                        flat.insert(v[i].y);
            }
            start = end;
        }
        // Knots: the zones, an overshoot zone only where the glyph has a point in it, then the
        // flat edges.
        const auto within = [&](long a, long b) {
            return std::count_if(body.begin(), body.end(),
                                 [&](long y) { return a <= y && y <= b; }) > 0;
        };
        // The overshoot in whole pixels. With an em of 2048 it is 0 up to 37 pixels and 1 from 38,
        // so round and flat letters line up at small sizes.
        const long n = roundDiv(overshoot * pixels, em);
        const auto zone = [&](long units) {
            // This is floor(height + 0.7), which rounds up from a fraction of 0.3. At 10 pixels to
            // an em of 2048 the x-height is 5.47 and becomes 6, where plain rounding would give 5.
            return floorDiv(10 * units * pixels + 7 * em, 10 * em);
        };
        m_knots = {
            {baseline,  0              },
            {xHeight,   zone(xHeight)  },
            {capHeight, zone(capHeight)},
            {ascender,  zone(ascender) }
        };
        if (within(baselineOvershoot, baseline - 1))
            m_knots[baselineOvershoot] = -n;
        if (within(xHeight + 1, xOvershoot))
            m_knots[xOvershoot] = zone(xHeight) + n;
        if (within(capHeight + 1, capOvershoot))
            m_knots[capOvershoot] = zone(capHeight) + n;
        // A flat edge inside the body, such as a crossbar's, goes to its nearest pixel row; one
        // that lies on a zone keeps the zone's height.
        for (const long y : flat)
            if (!m_knots.count(y))
                m_knots[y] = roundDiv(y * pixels, em);
        // Walking upwards, each knot is raised to at least the one below, or parts of the outline
        // could fold over. At 10 pixels to an em of 2048, an edge at 1125 rounds to 5 while the
        // x-height at 1120 is 6, so the edge becomes 6.
        long floor = -(1 << 20);
        for (auto& [units, px] : m_knots)
            floor = px = std::max(px, floor);
    }

    long k() const { return m_k; }

    // Takes the vertex's index to find its contour and its height in the original font units, not
    // one already snapped.
    long at(int vertex, long units) const {
        const long c = m_contour[std::size_t(vertex)];
        if (c >= 0) {
            const auto [low, high] = m_marks[std::size_t(c)];
            const long top = roundDiv(high * m_pixels, m_em);
            // The mark's height rounds up to whole rows, so a thin one keeps at least one, and
            // hangs from its rounded top. For 1550 to 1850 at 13 pixels to an em of 2048, top is
            // 12, rows is 2 and k is 158: the mark runs from 1580 to 1896, which is rows 10 to 12.
            const long rows = -floorDiv(-(high - low) * m_pixels, m_em);
            return roundDiv(m_k * (top * (high - low) - rows * (high - units)), high - low);
        }
        auto after = m_knots.upper_bound(units);
        // Beyond the outermost knots, as in a descender, heights keep the plain scale, measured
        // from the nearest knot so that the outline doesn't jump there.
        if (after == m_knots.begin() || after == m_knots.end()) {
            const auto& [u0, p0] = after == m_knots.begin() ? *after : *std::prev(after);
            return roundDiv(m_k * (p0 * m_em + (units - u0) * m_pixels), m_em);
        }
        const auto& [ua, pa] = *after;
        const auto& [ub, pb] = *std::prev(after);
        // A straight line between the knots below (ub, pb) and above (ua, pa). At 10 pixels k is
        // 205, so 560, halfway to an x-height of 6 pixels, gives 205 * 3 = 615.
        return roundDiv(m_k * (pb * (ua - ub) + (units - ub) * (pa - pb)), ua - ub);
    }

private:
    long m_pixels, m_em, m_k;
    std::map<long, long> m_knots;
    std::vector<long> m_contour;
    std::vector<std::pair<long, long>> m_marks;
};

// Draws one glyph with its heights snapped and its widths only scaled. A glyph with no outline,
// such as a space, returns the empty image.
Image rasterise(const Font& f, int glyph, long pixels) {
    Image g;
    stbtt_vertex* v = nullptr;
    const int count = stbtt_GetGlyphShape(&f.info, glyph, &v);
    if (count <= 0)
        return g;
    // Must be built before the loop below, which overwrites the heights in place. As k is about em
    // / pixels, the snapped values stay near the size of font units and fit the vertex type.
    const Snap snap(v, count, pixels, f.em);
    // Starting from 0 keeps the baseline in the box, so a glyph that floats above it has blank
    // rows beneath.
    long lowest = 0, highest = 0;
    for (int i = 0; i < count; ++i) {
        std::vector<stbtt_vertex_type*> ys{&v[i].y};
        if (v[i].type == STBTT_vcurve)
            ys.push_back(&v[i].cy);
        for (stbtt_vertex_type* y : ys) {
            *y = stbtt_vertex_type(snap.at(i, *y));
            lowest = std::min<long>(lowest, *y);
            highest = std::max<long>(highest, *y);
        }
    }
    const float scaleX = float(pixels) / float(f.em);
    int right = 0, ignored = 0;
    // Snapping leaves x alone, so the font's own horizontal box still holds; its vertical one
    // doesn't and is dropped.
    stbtt_GetGlyphBitmapBox(&f.info, glyph, scaleX, scaleX, &g.left, &ignored, &right, &ignored);
    // Heights grow upwards but rows grow downwards, hence the signs. Both edges round outwards:
    // with k at 158, a highest of 1896 gives top -12.
    const long top = floorDiv(-highest, snap.k());
    const long bottom = -floorDiv(lowest, snap.k());
    g.width = right - g.left;
    g.height = int(bottom - top);
    if (g.width > 0 && g.height > 0) {
        g.coverage.assign(std::size_t(g.width * g.height), 0);
        stbtt__bitmap bitmap{g.width, g.height, g.width, g.coverage.data()};
        // The vertical scale is 1 / k because the vertices now hold 1/k pixels, while x is still
        // in font units.
        stbtt_Rasterize(&bitmap, 0.35f, v, count, scaleX, 1.0f / float(snap.k()), 0, 0, g.left,
                        int(top), 1, nullptr);
    } else {
        g.width = g.height = 0;
    }
    stbtt_FreeShape(&f.info, v);
    // Moves top from the baseline to the line's top by the ascent, rounded to a whole pixel.
    g.top = int(top + roundDiv(f.ascent * pixels, f.em));
    return g;
}

std::string utf8(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += char(c);
    } else if (c < 0x800) {
        s += char(0xc0 | c >> 6);
        s += char(0x80 | (c & 0x3f));
    } else {
        // Three bytes are the longest form here, so c must lie below 0x10000.
        s += char(0xe0 | c >> 12);
        s += char(0x80 | (c >> 6 & 0x3f));
        s += char(0x80 | (c & 0x3f));
    }
    return s;
}

std::string faceName(bool bold) {
    return bold ? "bold" : "regular";
}

// Lays out the captions first, which gathers the glyphs they need, then draws each glyph once. The
// sets keep the output sorted and free of repeats, so equal input gives equal text for main to
// compare.
std::string write(const Font (&fonts)[2]) {
    using Key = std::tuple<bool, long, char32_t>;
    std::set<Key> glyphs;
    std::ostringstream captions;
    std::set<std::tuple<bool, int, std::string>> seen;
    for (const layout::TextRow& row : layout::textRows()) {
        std::vector<std::string> shown{std::string(row.caption)};
        if (isNumber(row.caption))
            shown = numbers();
        for (const std::string& caption : shown) {
            if (!seen.insert({row.font.bold, row.font.pixelHeight, caption}).second)
                continue;
            // bold serves as the index, so the regular font must come first in the array.
            const Font& f = fonts[row.font.bold];
            const std::vector<char32_t> text = characters(caption);
            for (int scale = 1; scale <= 3; ++scale) {
                const long pixels = long(row.font.pixelHeight) * scale;
                long units = 0;
                captions << "caption " << faceName(row.font.bold) << ' ' << row.font.pixelHeight
                         << ' ' << scale << " \"" << caption << "\" at";
                for (std::size_t i = 0; i < text.size(); ++i) {
                    const int glyph = stbtt_FindGlyphIndex(&f.info, int(text[i]));
                    if (i > 0) {
                        const int previous = stbtt_FindGlyphIndex(&f.info, int(text[i - 1]));
                        int advance = 0, bearing = 0;
                        stbtt_GetGlyphHMetrics(&f.info, previous, &advance, &bearing);
                        // The pen stays in font units and only the printed position is rounded, so
                        // errors don't add up: two advances of 1303 at 13 pixels to an em of 2048
                        // end at 17, not at 8 + 8.
                        units += advance + stbtt_GetGlyphKernAdvance(&f.info, previous, glyph);
                    }
                    captions << ' ' << roundDiv(units * pixels, f.em);
                    // The key holds device pixels, so a height of 12 at scale 2 shares its glyphs
                    // with 24 at scale 1.
                    glyphs.insert({row.font.bold, pixels, text[i]});
                }
                captions << '\n';
            }
        }
    }
    std::ostringstream out;
    out << "# The glyphs of every caption the window can show, at scales 1 to 3, and where each\n"
           "# caption places them (device pixels from its left edge). Written by the build's\n"
           "# caption_glyphs target (tools/caption_glyphs.cpp); \"..\" is no ink, else the\n"
           "# coverage in hex.\n";
    for (const auto& [bold, pixels, code] : glyphs) {
        const Font& f = fonts[bold];
        const Image g = rasterise(f, stbtt_FindGlyphIndex(&f.info, int(code)), pixels);
        out << "glyph " << faceName(bold) << ' ' << pixels << " \"" << utf8(code) << "\" " << g.left
            << ' ' << g.top << ' ' << g.width << ' ' << g.height << '\n';
        for (int y = 0; y < g.height; ++y) {
            for (int x = 0; x < g.width; ++x) {
                char hex[3] = "..";
                if (const int c = g.coverage[std::size_t(y * g.width + x)])
                    std::snprintf(hex, sizeof hex, "%02x", c);
                out << hex;
            }
            out << '\n';
        }
    }
    return out.str() + captions.str();
}

// The file's entries by name (a glyph's face, size and character, a caption's font, scale and
// text), each with its lines.
std::map<std::string, std::string> entries(const std::string& text) {
    std::map<std::string, std::string> found;
    std::istringstream in(text);
    std::string line;
    std::string name;
    while (std::getline(in, line)) {
        // The name ends at the second quote, leaving out the numbers after it, so a glyph that
        // only moves shows as changed, not as gone and new. Rows of coverage join the last name,
        // and the heading before the first is skipped.
        if (line.rfind("glyph ", 0) == 0 || line.rfind("caption ", 0) == 0)
            name = line.substr(0, line.find('"', line.find('"') + 1) + 1);
        if (!name.empty())
            found[name] += line + '\n';
    }
    return found;
}

// Says which entries a new text changes, adds or leaves out.
void sayChanges(const std::string& before, const std::string& after) {
    const auto old = entries(before);
    const auto now = entries(after);
    for (const auto& [name, lines] : now) {
        const auto was = old.find(name);
        if (was == old.end())
            std::printf("  new: %s\n", name.c_str());
        else if (was->second != lines)
            std::printf("  changed: %s\n", name.c_str());
    }
    for (const auto& [name, lines] : old)
        if (!now.count(name))
            std::printf("  gone: %s\n", name.c_str());
}

} // namespace

// Returns 0 whether the file was rewritten or left alone, 1 when an exception ends the run and 2
// for wrong arguments.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: caption_glyphs FONT_DIRECTORY OUTPUT_FILE\n");
        return 2;
    }
    try {
        const std::string dir = argv[1];
        const Font fonts[2] = {load(dir + "/DejaVuSans.ttf"), load(dir + "/DejaVuSans-Bold.ttf")};
        const std::string text = write(fonts);
        std::ifstream old(argv[2], std::ios::binary);
        // A missing output file reads as empty, so a first run writes it and lists every entry as
        // new. Binary mode on both sides keeps the comparison byte for byte.
        const std::string before(std::istreambuf_iterator<char>(old), {});
        if (before == text) {
            std::printf("caption_glyphs: %s is unchanged\n", argv[2]);
            return 0;
        }
        // The old text is already in before, so truncating the file here loses nothing sayChanges
        // needs; the temporary stream closes at the end of the statement.
        std::ofstream(argv[2], std::ios::binary) << text;
        std::printf("caption_glyphs: %s rewritten; `git diff` shows each changed row of:\n",
                    argv[2]);
        sayChanges(before, text);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "caption_glyphs: %s\n", e.what());
        return 1;
    }
    return 0;
}
