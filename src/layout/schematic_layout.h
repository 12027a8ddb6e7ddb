#pragma once

#include "element_rows.h"

#include <span>

namespace layout {

/// The 68 picture elements of the schematic, in paint order.
std::span<const PictureRow> schematicRows();

} // namespace layout
