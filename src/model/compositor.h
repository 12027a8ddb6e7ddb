#pragma once

#include "element_model.h"
#include "pixel_buffer.h"

#include "layout/geometry.h"
#include "layout/picture.h"

#include <cstdint>
#include <span>
#include <vector>

namespace model {

/// Draws text elements for the compositor; the host has the fonts. It is called in paint order,
/// so pictures painted later cover the text.
class TextRenderer {
public:
    virtual ~TextRenderer() = default;
    /// Draws `text` clipped to `clip` (layout pixels, inside the text's rectangle): an opaque
    /// text fills its rectangle with the window colour first.
    virtual void drawText(const TextElement& text, const layout::Rect& clip) = 0;
};

/// Paints an element model into a pixel buffer the size of the drawing: the window background,
/// then every visible element in paint order, each picture pixel a sharp block of the buffer's
/// scale. The one compositor both hosts use.
class Compositor {
public:
    explicit Compositor(const ElementModel& elements);

    /// Repaints everything inside the areas (layout pixels) from the background up; nothing
    /// outside them changes.
    void paint(const PixelBuffer& target, std::span<const layout::Rect> areas, TextRenderer& texts);
    void paintAll(const PixelBuffer& target, TextRenderer& texts);

    /// A catalogue picture in a pixel format, converted on first use and shared by every element.
    static const std::vector<std::uint32_t>& packedPicture(layout::PictureId id,
                                                           PixelFormat format);

private:
    const ElementModel& m_elements;
    // The areas of the current repaint, kept so that a repaint allocates nothing.
    std::vector<layout::Rect> m_clips;
};

} // namespace model
