#pragma once

#include "model/compositor.h"
#include "model/pixel_buffer.h"
#include "model/text_element.h"

namespace web {

/// Caption widths as the page's canvas measures them in the shipped face, so a text element is
/// exactly as wide as its caption on screen.
model::TextMeasure canvasTextMeasure();

/// Draws each text in its paint-order turn straight into the pixel buffer the compositor paints:
/// the page renders the glyphs over the pixels already there and hands them back, so a picture
/// painted later covers a text exactly as on the desktop.
class CanvasTextRenderer : public model::TextRenderer {
public:
    void setTarget(const model::PixelBuffer& target) { m_target = target; }
    void drawText(const model::TextElement& text, const layout::Rect& clip) override;

private:
    model::PixelBuffer m_target;
};

} // namespace web
