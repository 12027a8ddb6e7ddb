#pragma once

#include "element_rows.h"

#include <span>
#include <string_view>

namespace layout {

/// The window's own stored properties.
struct WindowLayout {
    std::string_view caption;
    Rect outerBounds;
    int minClientWidth;
    int minClientHeight;
    Rgb background;
    int timerInterval;
    /// The extent of every element rectangle: the drawing the client area scrolls over.
    int drawingWidth;
    int drawingHeight;
};

const WindowLayout& windowLayout();

/// The 21 text elements and the two buttons.
std::span<const TextRow> textRows();
std::span<const ButtonRow> buttonRows();

/// All 291 picture elements, `Image1` first (index = number - 1).
std::span<const PictureRow> pictureRows();

/// A reference into `pictureRows()` or `textRows()`.
struct PaintEntry {
    enum class Kind { Picture, Text } kind;
    int index;
};

/// The 312 elements in paint order: entry i has rank i + 1.
std::span<const PaintEntry> paintOrder();

/// The number in an element name such as "Image263" or "Label6".
int elementNumber(std::string_view name);

} // namespace layout
