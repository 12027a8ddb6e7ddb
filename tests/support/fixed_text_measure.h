#pragma once

#include "layout/element_rows.h"

#include <string_view>

namespace testsupport {

/// Every byte of a caption 12 px wide: tests that use it depend on no font.
inline int fixedTextMeasure(std::string_view caption, layout::Font) {
    return 12 * int(caption.size());
}

} // namespace testsupport
