#pragma once

#include <cstdint>

namespace layout {

/// A 24-bit colour.
struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend constexpr bool operator==(Rgb, Rgb) = default;
};

/// A rectangle of the window's client area, in pixels; x grows right, y grows down.
struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    constexpr int right() const { return x + width - 1; }
    constexpr int bottom() const { return y + height - 1; }
    friend constexpr bool operator==(Rect, Rect) = default;
};

constexpr bool isEmpty(const Rect& rect) {
    return rect.width <= 0 || rect.height <= 0;
}

/// The smallest rectangle that holds both.
constexpr Rect boundingBox(const Rect& a, const Rect& b) {
    const int left = a.x < b.x ? a.x : b.x;
    const int top = a.y < b.y ? a.y : b.y;
    const int right = a.x + a.width > b.x + b.width ? a.x + a.width : b.x + b.width;
    const int bottom = a.y + a.height > b.y + b.height ? a.y + a.height : b.y + b.height;
    return {left, top, right - left, bottom - top};
}

/// The part both cover; empty (`isEmpty`) where they do not meet.
constexpr Rect intersection(const Rect& a, const Rect& b) {
    const int left = a.x > b.x ? a.x : b.x;
    const int top = a.y > b.y ? a.y : b.y;
    const int right = a.x + a.width < b.x + b.width ? a.x + a.width : b.x + b.width;
    const int bottom = a.y + a.height < b.y + b.height ? a.y + a.height : b.y + b.height;
    return {left, top, right - left, bottom - top};
}

namespace colour {
inline constexpr Rgb background{212, 208, 200};
inline constexpr Rgb idleGreen{0, 128, 0};
inline constexpr Rgb liveRed{255, 0, 0};
inline constexpr Rgb black{0, 0, 0};
inline constexpr Rgb white{255, 255, 255};
inline constexpr Rgb blue{0, 0, 255};
// There is no desktop colour for window text here, so it is plain black.
inline constexpr Rgb windowText = black;
} // namespace colour

} // namespace layout
