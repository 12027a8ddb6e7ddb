#pragma once

#include "element_rows.h"

#include <span>

namespace layout {

/// The five signals of the counter, in lane order of the timing diagram.
enum class Signal { In, A, B, C, D };

inline constexpr Signal allSignals[] = {Signal::In, Signal::A, Signal::B, Signal::C, Signal::D};

/// The 68 picture elements of the schematic, in paint order.
std::span<const PictureRow> schematicRows();

/// Image numbers of the live overlays that are lit while the signal is 1 (`in` includes its
/// state overlay `Image21`).
std::span<const int> liveOverlays(Signal signal);

/// Image number of the stage's inverted-output overlay, lit while the signal is 0; 0 for `in`.
int invertedOutputOverlay(Signal signal);

/// Image number of the overlay that holds the signal's level between steps.
int stateOverlay(Signal signal);

/// Image numbers of the eight live overlays of the reset line.
std::span<const int> resetLineOverlays();

} // namespace layout
