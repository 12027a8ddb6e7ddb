#include "text_face.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <vector>

namespace model {

namespace {

// The next character of UTF-8 text; a broken sequence stands for U+FFFD, which the face lacks
// and so draws as its missing glyph.
char32_t nextCharacter(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return std::uint8_t(text[i]); };
    const std::uint8_t first = byte(at++);
    if (first < 0x80)
        return first;
    const int length = first >= 0xf0 ? 3 : first >= 0xe0 ? 2 : first >= 0xc0 ? 1 : -1;
    if (length < 0)
        return 0xfffd;
    char32_t code = first & (0x3f >> length);
    for (int i = 0; i < length; ++i) {
        if (at >= text.size() || (byte(at) & 0xc0) != 0x80)
            return 0xfffd;
        code = code << 6 | (byte(at++) & 0x3f);
    }
    return code;
}

struct Face {
    stbtt_fontinfo info{};
    int ascent = 0;
    float unitsPerEm = 0;
};

// DejaVu Sans's alignment zones in its units, the same in its bold: the baseline, the x-height,
// the cap height (the digits' too) and the ascender, the first three each with the round
// glyphs' overshoot beyond it, which rounds away at small sizes.
constexpr int zones[] = {-29, 0, 1120, 1147, 1493, 1520, 1556};

// Where heights in font units land in pixels once every zone and every flat edge of a glyph lies
// on a whole pixel, as a desktop's light hinting puts them: flat tops, bottoms and bars come out
// sharp instead of half a pixel grey. Heights between two edges are spread evenly.
class HeightSnap {
public:
    HeightSnap(const stbtt_vertex* shape, int count, float pixelsPerUnit)
        : m_pixelsPerUnit(pixelsPerUnit) {
        for (const int zone : zones)
            m_edges.push_back({zone, zoneHeight(zone)});
        for (int i = 1; i < count; ++i) {
            if (shape[i].type != STBTT_vline || shape[i].y != shape[i - 1].y)
                continue;
            const int edge = shape[i].y;
            const auto at =
                std::lower_bound(m_edges.begin(), m_edges.end(), edge,
                                 [](const Edge& known, int units) { return known.units < units; });
            if (at == m_edges.end() || at->units != edge)
                m_edges.insert(at, {edge, std::round(float(edge) * pixelsPerUnit)});
        }
        // A glyph's own edge may round past a zone's; heights never change their order.
        for (std::size_t i = 1; i < m_edges.size(); ++i)
            m_edges[i].pixels = std::max(m_edges[i].pixels, m_edges[i - 1].pixels);
    }

    float pixels(float units) const {
        const auto after =
            std::upper_bound(m_edges.begin(), m_edges.end(), units,
                             [](float u, const Edge& edge) { return u < float(edge.units); });
        if (after == m_edges.begin())
            return after->pixels + (units - float(after->units)) * m_pixelsPerUnit;
        const Edge& below = *(after - 1);
        if (after == m_edges.end())
            return below.pixels + (units - float(below.units)) * m_pixelsPerUnit;
        const float part = (units - float(below.units)) / float(after->units - below.units);
        return below.pixels + part * (after->pixels - below.pixels);
    }

private:
    struct Edge {
        int units;
        float pixels;
    };

    // A zone rounds up from three tenths of a pixel, as hinted faces do for legibility: the
    // small letters come out a pixel taller rather than a pixel shorter.
    float zoneHeight(int units) const { return std::floor(float(units) * m_pixelsPerUnit + 0.7f); }

    float m_pixelsPerUnit;
    std::vector<Edge> m_edges;
};

// A glyph's coverage at `pixelHeight`: its outline with the heights snapped, filled with
// greyscale antialiasing.
Glyph rasterise(const Face& f, int pixelHeight, int index) {
    const float pixelsPerUnit = float(pixelHeight) / f.unitsPerEm;
    Glyph g;
    stbtt_vertex* shape = nullptr;
    const int count = stbtt_GetGlyphShape(&f.info, index, &shape);
    if (count <= 0)
        return g;
    const HeightSnap heights(shape, count, pixelsPerUnit);
    float lowest = 0;
    float highest = 0;
    const auto snap = [&](stbtt_vertex_type& y) {
        const float units = heights.pixels(float(y)) / pixelsPerUnit;
        y = stbtt_vertex_type(std::lround(units));
        lowest = std::min(lowest, float(y));
        highest = std::max(highest, float(y));
    };
    // stb sets a vertex's control points only for the curves that have them: a TrueType outline
    // has no cubic, so its `cy1` is never written.
    for (int i = 0; i < count; ++i) {
        snap(shape[i].y);
        if (shape[i].type == STBTT_vcurve || shape[i].type == STBTT_vcubic)
            snap(shape[i].cy);
        if (shape[i].type == STBTT_vcubic)
            snap(shape[i].cy1);
    }
    int right = 0;
    int ignored = 0;
    stbtt_GetGlyphBitmapBox(&f.info, index, pixelsPerUnit, pixelsPerUnit, &g.left, &ignored, &right,
                            &ignored);
    // Bitmap rows grow downwards, font units upwards.
    const int top = int(std::floor(-highest * pixelsPerUnit));
    const int bottom = int(std::ceil(-lowest * pixelsPerUnit));
    g.width = right - g.left;
    g.height = bottom - top;
    if (g.width > 0 && g.height > 0) {
        g.coverage.assign(std::size_t(g.width) * std::size_t(g.height), 0);
        stbtt__bitmap bitmap{g.width, g.height, g.width, g.coverage.data()};
        stbtt_Rasterize(&bitmap, 0.35f, shape, count, pixelsPerUnit, pixelsPerUnit, 0, 0, g.left,
                        top, 1, nullptr);
    } else {
        g.width = g.height = 0;
    }
    stbtt_FreeShape(&f.info, shape);
    // The baseline lies a whole number of pixels below the top edge, as the ascent rounds.
    g.top = top + int(std::lround(float(f.ascent) * pixelsPerUnit));
    return g;
}

} // namespace

// What a face works out once for a key, kept in key order: the window shows few characters, so
// the lists stay short, and each value keeps its address.
template <class Value> class Known {
public:
    template <class Make> const Value& get(std::uint64_t key, Make make) {
        auto at =
            std::lower_bound(m_entries.begin(), m_entries.end(), key,
                             [](const Entry& entry, std::uint64_t k) { return entry.key < k; });
        if (at == m_entries.end() || at->key != key)
            at = m_entries.insert(at, Entry{key, std::make_unique<Value>(make())});
        return *at->value;
    }

private:
    struct Entry {
        std::uint64_t key;
        std::unique_ptr<Value> value;
    };
    std::vector<Entry> m_entries;
};

struct TextFace::Faces {
    Face regular;
    Face bold;
    // The few characters of the window, each once: glyph index, and for each font and scale
    // its coverage.
    Known<int> glyphIndices;
    Known<Glyph> glyphs;

    Face& face(bool isBold) { return isBold ? bold : regular; }

    int glyphIndex(bool isBold, char32_t code) {
        return glyphIndices.get(std::uint64_t(code) << 1 | (isBold ? 1 : 0), [&] {
            return stbtt_FindGlyphIndex(&face(isBold).info, int(code));
        });
    }

    int advance(bool isBold, int glyph) {
        int advanceWidth = 0;
        int leftSideBearing = 0;
        stbtt_GetGlyphHMetrics(&face(isBold).info, glyph, &advanceWidth, &leftSideBearing);
        return advanceWidth;
    }

    static int kerning(bool isBold, char32_t first, char32_t second) {
        const std::span<const KerningPair> pairs = embeddedKerning(isBold);
        const auto at = std::lower_bound(pairs.begin(), pairs.end(), KerningPair{first, second, 0},
                                         [](const KerningPair& l, const KerningPair& r) {
                                             return l.first < r.first ||
                                                    (l.first == r.first && l.second < r.second);
                                         });
        return at != pairs.end() && at->first == first && at->second == second ? at->units : 0;
    }

    // Calls each(glyph, units) for the caption's glyphs, `units` the advance before the glyph
    // in font units, kerning included, and gives the whole advance.
    template <class Each> int walk(std::string_view caption, bool isBold, Each each) {
        int units = 0;
        int previous = -1;
        char32_t previousCode = 0;
        for (std::size_t at = 0; at < caption.size();) {
            const char32_t code = nextCharacter(caption, at);
            const int glyph = glyphIndex(isBold, code);
            if (previous >= 0)
                units += advance(isBold, previous) + kerning(isBold, previousCode, code);
            each(glyph, units);
            previous = glyph;
            previousCode = code;
        }
        return previous < 0 ? 0 : units + advance(isBold, previous);
    }

    const Glyph& glyph(bool isBold, int pixelHeight, int index) {
        const std::uint64_t key =
            std::uint64_t(index) << 24 | std::uint64_t(pixelHeight) << 1 | (isBold ? 1 : 0);
        return glyphs.get(key, [&] { return rasterise(face(isBold), pixelHeight, index); });
    }
};

TextFace& TextFace::window() {
    static TextFace face;
    return face;
}

TextFace::TextFace()
    : m_faces(std::make_unique<Faces>()) {
    for (const bool isBold : {false, true}) {
        Face& f = m_faces->face(isBold);
        const std::span<const unsigned char> data = embeddedFace(isBold);
        if (!stbtt_InitFont(&f.info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0)))
            throw std::logic_error("the embedded face cannot be read");
        int descent = 0;
        int lineGap = 0;
        stbtt_GetFontVMetrics(&f.info, &f.ascent, &descent, &lineGap);
        // The font's pixel height is its em, as a desktop font's pixel size is.
        f.unitsPerEm = 1.0f / stbtt_ScaleForMappingEmToPixels(&f.info, 1.0f);
    }
}

TextFace::~TextFace() = default;

int TextFace::width(std::string_view caption, layout::Font font) {
    const int units = m_faces->walk(caption, font.bold, [](int, int) {});
    return int(
        std::lround(float(units) * float(font.pixelHeight) / m_faces->face(font.bold).unitsPerEm));
}

std::span<const PlacedGlyph> TextFace::layOut(std::string_view caption, layout::Font font,
                                              int scale) {
    m_placed.clear();
    const int pixelHeight = font.pixelHeight * scale;
    const float pixelsPerUnit = float(pixelHeight) / m_faces->face(font.bold).unitsPerEm;
    m_faces->walk(caption, font.bold, [&](int glyph, int units) {
        // Each glyph starts on a whole device pixel: its coverage is kept once per size.
        m_placed.push_back({&m_faces->glyph(font.bold, pixelHeight, glyph),
                            int(std::lround(float(units) * pixelsPerUnit))});
    });
    return m_placed;
}

TextMeasure faceTextMeasure() {
    return [](std::string_view caption, layout::Font font) {
        return TextFace::window().width(caption, font);
    };
}

} // namespace model
