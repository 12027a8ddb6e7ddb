#pragma once

#include "text_element.h"

#include "layout/element_rows.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace model {

/// The bytes of the embedded face: DejaVu Sans, or DejaVu Sans Bold, cut down to the characters
/// the drawing can show.
std::span<const unsigned char> embeddedFace(bool bold);

/// The family name of both embedded faces: a name of their own, so that a host that shows text
/// in them never gets an installed DejaVu Sans instead.
const char* embeddedFamily();

/// A pair of characters closer together or further apart than their advances say.
struct KerningPair {
    char32_t first;
    char32_t second;
    int units;
};

/// The embedded face's kerning of the characters it has, in font units, ordered by the pair.
std::span<const KerningPair> embeddedKerning(bool bold);

/// One glyph's greyscale coverage (0 to 255 a device pixel), placed from the pen position on
/// the text's top edge.
struct Glyph {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;
};

/// A glyph of a caption laid out at a scale: `x` device pixels right of the text's left edge.
struct PlacedGlyph {
    const Glyph* glyph;
    int x;
};

/// The window's face, embedded in the program: what sizes a text element and what draws it, so
/// a label has the same rectangle and the same pixels on every host. Glyphs are rasterised at
/// the font's pixel height times the drawing's scale, never enlarged, and each is kept once
/// rasterised so that a click rasterises nothing.
class TextFace {
public:
    static TextFace& window();

    TextFace(const TextFace&) = delete;
    TextFace& operator=(const TextFace&) = delete;
    ~TextFace();

    /// The caption's advance at the font's pixel height, rounded to whole pixels.
    int width(std::string_view caption, layout::Font font);

    /// The caption's glyphs at `scale` device pixels per layout pixel, left to right. The list
    /// is valid until the next call.
    std::span<const PlacedGlyph> layOut(std::string_view caption, layout::Font font, int scale);

private:
    TextFace();
    struct Faces;
    std::unique_ptr<Faces> m_faces;
    std::vector<PlacedGlyph> m_placed;
};

/// Caption widths from the window's face.
TextMeasure faceTextMeasure();

} // namespace model
