#pragma once

#include "element_rows.h"

#include <span>

namespace layout {

inline constexpr int laneCount = 5;    // in, a, b, c, d
inline constexpr int columnCount = 32; // one column per click of a cycle

/// The 223 picture elements of the timing diagram (base lines, axis, trace pieces), in paint
/// order.
std::span<const PictureRow> diagramRows();

/// Image number of the level piece of a lane in a column.
int levelPiece(int lane, int column);

/// Image number of the edge piece of a lane in a column, or 0 where the lane keeps its level.
int edgePiece(int lane, int column);

} // namespace layout
