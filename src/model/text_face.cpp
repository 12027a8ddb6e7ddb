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
    long unitsPerEm = 0;
};

// n / d rounded to the nearest whole number, halves away from zero; d > 0.
long roundedQuotient(long n, long d) {
    return n >= 0 ? (2 * n + d) / (2 * d) : -((2 * -n + d) / (2 * d));
}

// n / d rounded down; d > 0.
long flooredQuotient(long n, long d) {
    return n >= 0 ? n / d : -((-n + d - 1) / d);
}

// DejaVu Sans's alignment heights in its units, the same in its bold. The round glyphs overshoot
// the x-height and the cap height by 27 units and the baseline by 29; once snapped they
// overshoot each by the same whole number of pixels, the upper zones' overshoot rounded, so a
// round letter neither stands above nor sinks below its square neighbours.
constexpr long xHeight = 1120;
constexpr long capHeight = 1493;
constexpr long ascender = 1556;
constexpr long overshoot = 27;
constexpr long baselineOvershoot = 29;

// Where heights in font units land once every zone and every flat edge of a glyph lies on a
// whole pixel, as a desktop's light hinting puts them: flat tops, bottoms and bars come out sharp
// instead of half a pixel grey. Heights between two edges are spread evenly. An accent (a contour
// wholly above the capitals' overshoot) keeps its own shape: its top on the pixel nearest and its
// height rounded up, so that at small sizes it does not shrink to a grey dash.
//
// Heights come out in whole k-ths of a pixel, k about one font unit: a snapped edge lies exactly
// on its pixel, where a height rounded to font units bled a faint row beyond it.
class HeightSnap {
public:
    HeightSnap(const stbtt_vertex* shape, int count, long pixelHeight, long unitsPerEm)
        : m_pixelHeight(pixelHeight)
        , m_unitsPerEm(unitsPerEm)
        , m_subpixels(std::max(1L, roundedQuotient(unitsPerEm, pixelHeight))) {
        std::vector<long> heights;
        std::vector<long> flatEdges;
        for (int first = 0; first < count;) {
            int end = first + 1;
            while (end < count && shape[end].type != STBTT_vmove)
                ++end;
            addContour(shape, first, end, heights, flatEdges);
            first = end;
        }
        // An overshoot zone holds only the glyphs that reach into it, so that it does not bend
        // a square glyph's heights next to it.
        const auto reaches = [&](long from, long to) {
            return std::any_of(heights.begin(), heights.end(),
                               [&](long units) { return units >= from && units <= to; });
        };
        const long lift = roundedQuotient(overshoot * pixelHeight, unitsPerEm);
        m_edges.push_back({0, 0});
        if (reaches(-baselineOvershoot, -1))
            m_edges.push_back({-baselineOvershoot, -lift});
        for (const long zone : {xHeight, capHeight}) {
            m_edges.push_back({zone, zoneHeight(zone)});
            if (reaches(zone + 1, zone + overshoot))
                m_edges.push_back({zone + overshoot, zoneHeight(zone) + lift});
        }
        m_edges.push_back({ascender, zoneHeight(ascender)});
        for (const long edge : flatEdges)
            if (std::none_of(m_edges.begin(), m_edges.end(),
                             [&](const Edge& known) { return known.units == edge; }))
                m_edges.push_back({edge, roundedQuotient(edge * m_pixelHeight, m_unitsPerEm)});
        std::sort(m_edges.begin(), m_edges.end(),
                  [](const Edge& l, const Edge& r) { return l.units < r.units; });
        // A glyph's own edge may round past a zone's; heights never change their order.
        for (std::size_t i = 1; i < m_edges.size(); ++i)
            m_edges[i].pixels = std::max(m_edges[i].pixels, m_edges[i - 1].pixels);
    }

    /// Subdivisions of a pixel the heights come in.
    long subpixels() const { return m_subpixels; }

    /// The height of vertex `index`'s point at `units`, in subpixels.
    long at(int index, long units) const {
        if (const Accent* accent = accentOf(index)) {
            const long span = accent->high - accent->low;
            const long top = roundedQuotient(accent->high * m_pixelHeight, m_unitsPerEm);
            const long rows = -flooredQuotient(-span * m_pixelHeight, m_unitsPerEm);
            return roundedQuotient(m_subpixels * (top * span - rows * (accent->high - units)),
                                   span);
        }
        const auto after =
            std::upper_bound(m_edges.begin(), m_edges.end(), units,
                             [](long u, const Edge& edge) { return u < edge.units; });
        if (after == m_edges.begin() || after == m_edges.end()) {
            const Edge& edge = after == m_edges.begin() ? *after : *(after - 1);
            return roundedQuotient(
                m_subpixels * (edge.pixels * m_unitsPerEm + (units - edge.units) * m_pixelHeight),
                m_unitsPerEm);
        }
        const Edge& below = *(after - 1);
        const long span = after->units - below.units;
        return roundedQuotient(
            m_subpixels *
                (below.pixels * span + (units - below.units) * (after->pixels - below.pixels)),
            span);
    }

private:
    struct Edge {
        long units;
        long pixels;
    };
    struct Accent {
        int first;
        int end;
        long low;
        long high;
    };

    // A zone rounds up from three tenths of a pixel, as hinted faces do for legibility: the
    // small letters come out a pixel taller rather than a pixel shorter.
    long zoneHeight(long units) const {
        return flooredQuotient(10 * units * m_pixelHeight + 7 * m_unitsPerEm, 10 * m_unitsPerEm);
    }

    // Sets an accent apart; a contour of the letter itself adds its heights and flat edges.
    void addContour(const stbtt_vertex* shape, int first, int end, std::vector<long>& heights,
                    std::vector<long>& flatEdges) {
        const std::size_t from = heights.size();
        for (int i = first; i < end; ++i) {
            heights.push_back(shape[i].y);
            if (shape[i].type == STBTT_vcurve)
                heights.push_back(shape[i].cy);
        }
        const auto [low, high] =
            std::minmax_element(heights.begin() + std::ptrdiff_t(from), heights.end());
        if (*low > capHeight + overshoot) {
            m_accents.push_back({first, end, *low, *high});
            heights.resize(from);
            return;
        }
        for (int i = std::max(first, 1); i < end; ++i)
            if (shape[i].type == STBTT_vline && shape[i].y == shape[i - 1].y)
                flatEdges.push_back(shape[i].y);
    }

    const Accent* accentOf(int index) const {
        for (const Accent& accent : m_accents)
            if (index >= accent.first && index < accent.end)
                return &accent;
        return nullptr;
    }

    long m_pixelHeight;
    long m_unitsPerEm;
    long m_subpixels;
    std::vector<Edge> m_edges;
    std::vector<Accent> m_accents;
};

// A glyph's coverage at `pixelHeight`: its outline with the heights snapped, filled with
// greyscale antialiasing.
Glyph rasterise(const Face& f, int pixelHeight, int index) {
    Glyph g;
    stbtt_vertex* shape = nullptr;
    const int count = stbtt_GetGlyphShape(&f.info, index, &shape);
    if (count <= 0)
        return g;
    const HeightSnap heights(shape, count, pixelHeight, f.unitsPerEm);
    long lowest = 0;
    long highest = 0;
    const auto snap = [&](int i, stbtt_vertex_type& y) {
        y = stbtt_vertex_type(heights.at(i, y));
        lowest = std::min<long>(lowest, y);
        highest = std::max<long>(highest, y);
    };
    // stb sets a vertex's control points only for the curves that have them: a TrueType outline
    // has no cubic, so its `cy1` is never written.
    for (int i = 0; i < count; ++i) {
        snap(i, shape[i].y);
        if (shape[i].type == STBTT_vcurve || shape[i].type == STBTT_vcubic)
            snap(i, shape[i].cy);
        if (shape[i].type == STBTT_vcubic)
            snap(i, shape[i].cy1);
    }
    const float pixelsPerUnit = float(pixelHeight) / float(f.unitsPerEm);
    int right = 0;
    int ignored = 0;
    stbtt_GetGlyphBitmapBox(&f.info, index, pixelsPerUnit, pixelsPerUnit, &g.left, &ignored, &right,
                            &ignored);
    // Bitmap rows grow downwards, heights upwards.
    const long top = flooredQuotient(-highest, heights.subpixels());
    const long bottom = -flooredQuotient(lowest, heights.subpixels());
    g.width = right - g.left;
    g.height = int(bottom - top);
    if (g.width > 0 && g.height > 0) {
        g.coverage.assign(std::size_t(g.width) * std::size_t(g.height), 0);
        stbtt__bitmap bitmap{g.width, g.height, g.width, g.coverage.data()};
        stbtt_Rasterize(&bitmap, 0.35f, shape, count, pixelsPerUnit,
                        1.0f / float(heights.subpixels()), 0, 0, g.left, int(top), 1, nullptr);
    } else {
        g.width = g.height = 0;
    }
    stbtt_FreeShape(&f.info, shape);
    // The baseline lies a whole number of pixels below the top edge, as the ascent rounds.
    g.top = int(top + roundedQuotient(long(f.ascent) * pixelHeight, f.unitsPerEm));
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
        f.unitsPerEm = std::lround(1.0f / stbtt_ScaleForMappingEmToPixels(&f.info, 1.0f));
    }
}

TextFace::~TextFace() = default;

int TextFace::width(std::string_view caption, layout::Font font) {
    const int units = m_faces->walk(caption, font.bold, [](int, int) {});
    return int(std::lround(float(units) * float(font.pixelHeight) /
                           float(m_faces->face(font.bold).unitsPerEm)));
}

std::span<const PlacedGlyph> TextFace::layOut(std::string_view caption, layout::Font font,
                                              int scale) {
    m_placed.clear();
    const int pixelHeight = font.pixelHeight * scale;
    const float pixelsPerUnit = float(pixelHeight) / float(m_faces->face(font.bold).unitsPerEm);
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
