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

/// Pixels owned by a host (an image, a canvas' memory, a window's backing store) that the
/// compositor paints into: the drawing at `scale` device pixels per layout pixel in each
/// direction.
struct PixelBuffer {
    std::uint32_t* pixels = nullptr;
    /// Pixels from the start of one line to the start of the next.
    std::ptrdiff_t stride = 0;
    int scale = 1;
    PixelFormat format = PixelFormat::Xrgb32;
    /// The pixel of the buffer where the drawing's first device pixel lies. A window's backing
    /// store holds the drawing further right and down; a scrolled one, further left or up, so
    /// these may be negative. Only the areas painted need to lie inside the buffer.
    std::ptrdiff_t originX = 0;
    std::ptrdiff_t originY = 0;

    /// The drawing's device pixel (x, y).
    std::uint32_t* device(int x, int y) const {
        return pixels + (originY + y) * stride + originX + x;
    }
    /// The first device pixel of the layout pixel (x, y).
    std::uint32_t* at(int x, int y) const { return device(x * scale, y * scale); }
};

} // namespace model
