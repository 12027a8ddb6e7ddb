// Prints every character the window shows in its face: the stored captions of the texts and of
// the buttons, and those of the decimal numbers the handlers write. The embedded face is cut
// down to these.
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
