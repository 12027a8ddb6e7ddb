#pragma once

#include "geometry.h"

#include <vector>

namespace layout {

/// The eleven pictures from which the whole drawing is made; `X` is the layout's picture `PicX`.
enum class PictureId {
    FlipFlop,
    IdleWireH,
    IdleWireV,
    LiveWireH,
    LiveWireV,
    IdleDot,
    LiveDot,
    TraceH,
    TraceV,
    GridLine,
    Axis,
};

inline constexpr int pictureCount = 11;

/// An opaque 24-bit bitmap, stored row by row from the top-left pixel.
class Picture {
public:
    Picture(int width, int height, Rgb fill);

    int width() const { return m_width; }
    int height() const { return m_height; }
    Rgb pixel(int x, int y) const { return m_pixels[index(x, y)]; }
    /// Row by row from the top-left pixel, as a compositor converts them.
    const std::vector<Rgb>& pixels() const { return m_pixels; }

    /// Fills the inclusive range x0..x1, y0..y1.
    void fill(int x0, int x1, int y0, int y1, Rgb colour);

private:
    std::size_t index(int x, int y) const { return std::size_t(y) * std::size_t(m_width) + x; }

    int m_width;
    int m_height;
    std::vector<Rgb> m_pixels;
};

/// The one shared copy of a catalogue picture, built on first use.
const Picture& picture(PictureId id);

} // namespace layout
