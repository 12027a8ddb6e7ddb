#pragma once

#include <span>

namespace testsupport {

/// The live overlays of one signal of the schematic, read off the drawing: those that carry its
/// net (lit while it is 1), and the inverted-output stub of its stage (lit while it is 0; none
/// for the input).
struct SignalOverlays {
    const char* signal;
    std::span<const int> litAtOne;
    int litAtZero;
};

inline constexpr int inNet[] = {21, 261};
inline constexpr int aNet[] = {23, 24, 34, 263, 283};
inline constexpr int bNet[] = {26, 27, 35, 265, 282};
inline constexpr int cNet[] = {28, 29, 36, 267, 281};
inline constexpr int dNet[] = {31, 33, 269};

// The tests' one list of them, independent of the handlers that write them.
// clang-format off
inline constexpr SignalOverlays signalOverlays[] = {
//   signal  net     inverted output
    {"in",   inNet,  0 },
    {"a",    aNet,   22},
    {"b",    bNet,   25},
    {"c",    cNet,   30},
    {"d",    dNet,   32},
};
// clang-format on

/// The reset line's eight live overlays in the order the flash lights and darkens them: the
/// risers of stages 1 to 4, the bus, the junction dots at stages 3, 2 and 1.
inline constexpr int resetLine[] = {288, 289, 290, 291, 287, 284, 285, 286};

} // namespace testsupport
