#pragma once

namespace model {

/// The most device pixels per layout pixel the drawing is ever made at, whatever the display.
inline constexpr int maxDrawingScale = 8;

/// The whole number of device pixels per layout pixel to make the drawing at for a display of
/// `devicePixelRatio` whose screen has `screenWidth` × `screenHeight` device pixels: the nearest
/// whole number, but no more than `maxDrawingScale` and never so many that the drawing has more
/// pixels than the screen, as it is never all seen at once then; at least 1. Both hosts make
/// their drawing at this scale.
int drawingScale(double devicePixelRatio, int screenWidth, int screenHeight);

} // namespace model
