#pragma once

#include "layout/geometry.h"

#include <cstddef>
#include <cstdint>

namespace model {

/// How a pixel is laid out in its 32-bit word. Each host takes the one its screen wants, so
/// nothing is converted per frame.
enum class PixelFormat {
    Xrgb32,   // 0xffRRGGBB as a native word: Qt's RGB32 image
    Rgbx8888, // the bytes R, G, B, 255 in this order: a canvas' image data
};

constexpr std::uint32_t packPixel(layout::Rgb colour, PixelFormat format) {
    if (format == PixelFormat::Xrgb32)
        return 0xff000000u | std::uint32_t(colour.r) << 16 | std::uint32_t(colour.g) << 8 |
               std::uint32_t(colour.b);
    // WebAssembly and every host here are little-endian: the first byte is the low one.
    return 0xff000000u | std::uint32_t(colour.b) << 16 | std::uint32_t(colour.g) << 8 |
           std::uint32_t(colour.r);
}

/// Pixels owned by a host (an image, a canvas' memory) that the compositor paints into: the
/// drawing at `scale` device pixels per layout pixel in each direction.
struct PixelBuffer {
    std::uint32_t* pixels = nullptr;
    /// Pixels from the start of one line to the start of the next.
    std::ptrdiff_t stride = 0;
    int scale = 1;
    PixelFormat format = PixelFormat::Xrgb32;

    /// The first device pixel of the layout pixel (x, y).
    std::uint32_t* at(int x, int y) const {
        return pixels + std::ptrdiff_t(y) * scale * stride + std::ptrdiff_t(x) * scale;
    }
};

} // namespace model
