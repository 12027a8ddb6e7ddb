// Prints every character the window can show: the stored captions and the characters of the
// decimal numbers the handlers write. The page's font is cut down to these.
#include "layout/window_layout.h"

#include <cstdio>

int main() {
    for (const layout::TextRow& row : layout::textRows())
        std::fwrite(row.caption.data(), 1, row.caption.size(), stdout);
    for (const layout::ButtonRow& row : layout::buttonRows())
        std::fwrite(row.caption.data(), 1, row.caption.size(), stdout);
    std::fputs("-0123456789\n", stdout);
    return 0;
}
