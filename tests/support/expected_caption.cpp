/*
 * Builds the pixels a caption should produce and counts how many pixels of a drawn box depart from
 * them. opaqueCaption sizes a plain background box and hands it to withCaption, which blends the
 * glyphs into its own copy and returns that. differingPixels compares two finished boxes.
 */
#include "expected_caption.h"

#include "layout/window_layout.h"
#include "model/text_face.h"

#include <cmath>
#include <cstdlib>

namespace testsupport {

PixelBox withCaption(PixelBox box, std::string_view caption, layout::Font font, layout::Rgb colour,
                     int scale) {
    for (const model::PlacedGlyph& placed :
         model::TextFace::window().layOut(caption, font, scale)) {
        const model::Glyph& g = *placed.glyph;
        for (int gy = 0; gy < g.height; ++gy)
            for (int gx = 0; gx < g.width; ++gx) {
                const int x = placed.x + g.left + gx;
                const int y = g.top + gy;
                // Glyph parts beyond the box are clipped; x equal to the width would otherwise
                // land in the next row.
                if (x < 0 || y < 0 || x >= box.width || y >= box.height)
                    continue;
                const double a = g.coverage[std::size_t(gy * g.width + gx)] / 255.0;
                layout::Rgb& p = box.pixels[std::size_t(y * box.width + x)];
                // At coverage 51, a is 0.2, so 200 over 100 gives 40 + 80 = 120.
                const auto mix = [a](std::uint8_t over, std::uint8_t under) {
                    return std::uint8_t(std::lround(over * a + under * (1 - a)));
                };
                p = {mix(colour.r, p.r), mix(colour.g, p.g), mix(colour.b, p.b)};
            }
    }
    return box;
}

PixelBox plainBox(int width, int height, layout::Rgb colour) {
    return {width, height, std::vector<layout::Rgb>(std::size_t(width * height), colour)};
}

PixelBox opaqueCaption(const layout::TextRow& row, std::string_view caption, int scale) {
    const int width = model::TextFace::window().width(caption, row.font);
    return withCaption(
        plainBox(width * scale, row.rect.height * scale, layout::windowLayout().background),
        caption, row.font, row.colour, scale);
}

int differingPixels(const PixelBox& got, const PixelBox& want) {
    // Sizes are settled before the loop, which indexes both boxes by the pixel count of got.
    if (got.width != want.width || got.height != want.height)
        return want.width * want.height;
    int differing = 0;
    for (std::size_t i = 0; i < got.pixels.size(); ++i) {
        const layout::Rgb& g = got.pixels[i];
        const layout::Rgb& w = want.pixels[i];
        // A pixel counts once however many channels differ: 100 against 101 passes, 100 against
        // 102 counts.
        differing += std::abs(g.r - w.r) > 1 || std::abs(g.g - w.g) > 1 || std::abs(g.b - w.b) > 1;
    }
    return differing;
}

} // namespace testsupport
