#include "canvas_text.h"

#include "layout/window_layout.h"

#include <emscripten/emscripten.h>

#include <cstdint>

// The page's script (Module.citacText) holds the canvas that shapes and renders the texts.
EM_JS(int, citacMeasureText, (const char* text, int length, int pixelHeight, int bold),
      { return Module.citacText.measure(UTF8ToString(text, length), pixelHeight, bold != 0); });

EM_JS(void, citacDrawText,
      (std::uint32_t * pixels, int stride, int scale, const char* text, int length, int pixelHeight,
       int bold, int colour, int fill, int x, int y, int clipX, int clipY, int clipWidth,
       int clipHeight),
      {
          Module.citacText.draw(HEAPU8, pixels, stride, scale, UTF8ToString(text, length),
                                pixelHeight, bold != 0, colour, fill, x, y, clipX, clipY, clipWidth,
                                clipHeight);
      });

namespace web {

namespace {

// 0xRRGGBB, as the page's script takes a colour; -1 stands for no fill.
int packed(layout::Rgb colour) {
    return int(colour.r) << 16 | int(colour.g) << 8 | int(colour.b);
}

} // namespace

model::TextMeasure canvasTextMeasure() {
    return [](std::string_view caption, layout::Font font) {
        return citacMeasureText(caption.data(), int(caption.size()), font.pixelHeight,
                                font.bold ? 1 : 0);
    };
}

void CanvasTextRenderer::drawText(const model::TextElement& text, const layout::Rect& clip) {
    const std::string& caption = text.caption();
    const layout::Rect& rect = text.rect();
    const int fill = text.isTransparent() ? -1 : packed(layout::windowLayout().background);
    citacDrawText(m_target.pixels, int(m_target.stride), m_target.scale, caption.data(),
                  int(caption.size()), text.font().pixelHeight, text.font().bold ? 1 : 0,
                  packed(text.colour()), fill, rect.x, rect.y, clip.x, clip.y, clip.width,
                  clip.height);
}

} // namespace web
