// Prints the pixels a caption should show at a text's place, made from the window's face alone:
// what the page's caption test reads its canvas against.
//
// Usage: caption_glyphs LABEL:CAPTION@SCALE...
// Prints one JSON line each: the label, the caption, the scale, the rectangle the caption takes
// (layout pixels) and its device pixels as RGB in hex, the glyphs on the window colour.
#include "expected_caption.h"

#include "layout/window_layout.h"

#include <cstdio>
#include <stdexcept>
#include <string>

namespace {

void print(int label, const std::string& caption, int scale) {
    const std::size_t index = std::size_t(label) - 1;
    if (label < 1 || index >= layout::textRows().size() || scale < 1)
        throw std::invalid_argument("no such label or scale");
    const layout::TextRow& row = layout::textRows()[index];
    if (row.transparent)
        throw std::invalid_argument("a transparent text shows what lies beneath it too");
    const testsupport::PixelBox box = testsupport::opaqueCaption(row, caption, scale);
    std::printf("{\"label\":%d,\"caption\":\"%s\",\"scale\":%d,\"x\":%d,\"y\":%d,\"width\":%d,"
                "\"height\":%d,\"rgb\":\"",
                label, caption.c_str(), scale, row.rect.x, row.rect.y, box.width / scale,
                row.rect.height);
    for (const layout::Rgb& p : box.pixels)
        std::printf("%02x%02x%02x", p.r, p.g, p.b);
    std::printf("\"}\n");
}

} // namespace

int main(int argc, char** argv) {
    try {
        for (int i = 1; i < argc; ++i) {
            const std::string argument = argv[i];
            const auto colon = argument.find(':');
            const auto at = argument.rfind('@');
            if (colon == std::string::npos || at == std::string::npos || at < colon)
                throw std::invalid_argument("expected LABEL:CAPTION@SCALE, not " + argument);
            print(std::stoi(argument.substr(0, colon)), argument.substr(colon + 1, at - colon - 1),
                  std::stoi(argument.substr(at + 1)));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "caption_glyphs: %s\n", e.what());
        return 2;
    }
    return argc > 1 ? 0 : 2;
}
