#pragma once

#include "geometry.h"
#include "picture.h"

#include <string_view>

namespace layout {

/// One picture element of the window: where it lies, what it shows, when it is painted and
/// whether it is shown when the window opens. Rank 1 is painted first.
struct PictureRow {
    std::string_view name;
    int rank;
    Rect rect;
    PictureId picture;
    bool visibleAtLoad;
};

/// The font of a text element or button; the face is the same for all of them.
struct Font {
    int pixelHeight;
    bool bold;
};

/// One text element: its stored place and size belong to its stored caption; the width follows
/// the caption at run time.
struct TextRow {
    std::string_view name;
    int rank;
    Rect rect;
    std::string_view caption;
    Font font;
    Rgb colour;
    bool transparent;
};

/// One push button. Both buttons lie above every element.
struct ButtonRow {
    std::string_view name;
    Rect rect;
    std::string_view caption;
    Font font;
    int tabOrder;
};

} // namespace layout
