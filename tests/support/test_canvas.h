/*
 * Owns zeroed 32-bit pixels for the whole drawing at a scale, lends them out through buffer and
 * reads them back as colours through at.
 */
#pragma once

#include "layout/element_rows.h"
#include "layout/window_layout.h"
#include "model/pixel_buffer.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace testsupport {

/// A host's pixels: the drawing at a scale, in a format.
struct Canvas {
    explicit Canvas(int scale = 1, model::PixelFormat format = model::PixelFormat::Xrgb32)
        : scale(scale)
        , width(layout::windowLayout().drawingWidth * scale)
        , height(layout::windowLayout().drawingHeight * scale)
        , pixels(std::size_t(width) * std::size_t(height), 0u)
        , buffer{pixels.data(), width, scale, format} {}
    layout::Rgb at(int x, int y) const {
        // 0x112233 reads as red 0x11 in Xrgb32, but as red 0x33 in the other channel order.
        const std::uint32_t p = pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
        if (buffer.format == model::PixelFormat::Xrgb32)
            return {std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p)};
        return {std::uint8_t(p), std::uint8_t(p >> 8), std::uint8_t(p >> 16)};
    }
    // Members initialise in this order: pixels needs width and height, and buffer needs the
    // storage of pixels.
    int scale;
    int width;
    int height;
    std::vector<std::uint32_t> pixels;
    model::PixelBuffer buffer;
};

} // namespace testsupport
