#pragma once

#include "layout/element_rows.h"

#include <string_view>
#include <vector>

namespace testsupport {

/// Device pixels of a box, row by row.
struct PixelBox {
    int width = 0;
    int height = 0;
    std::vector<layout::Rgb> pixels;
};

/// What a caption should leave over `box` (a text's rectangle at `scale` device pixels per
/// pixel): the glyph the window's face rasterises for each of its characters at its place, in
/// `colour` by the glyph's coverage over what is there, worked out here with a blend of the
/// tests' own.
PixelBox withCaption(PixelBox box, std::string_view caption, layout::Font font, layout::Rgb colour,
                     int scale);

/// A box of one colour.
PixelBox plainBox(int width, int height, layout::Rgb colour);

/// What an opaque text shows of `caption` at `scale`: the part of its rectangle as wide as the
/// caption, the glyphs on the window colour.
PixelBox opaqueCaption(const layout::TextRow& row, std::string_view caption, int scale);

/// How many pixels of `got` differ from `want` by more than one step in a channel (the blends
/// round on their own); a box of another size differs everywhere.
int differingPixels(const PixelBox& got, const PixelBox& want);

} // namespace testsupport
