#pragma once

#include "element_model.h"
#include "pixel_buffer.h"

#include "layout/geometry.h"
#include "layout/picture.h"

#include <cstdint>
#include <span>
#include <vector>

namespace model {

/// Paints an element model into a pixel buffer the size of the drawing: the window background,
/// then every visible element in paint order, each picture pixel a sharp block of the buffer's
/// scale and each text rasterised from the window's face at the buffer's resolution. The whole
/// frame of both hosts; a host adds only its buttons.
class Compositor {
public:
    explicit Compositor(const ElementModel& elements);

    /// Repaints everything inside the areas (layout pixels) from the background up; nothing
    /// outside them changes.
    void paint(const PixelBuffer& target, std::span<const layout::Rect> areas);
    void paintAll(const PixelBuffer& target);

    /// A catalogue picture in a pixel format, converted on first use and shared by every element.
    static const std::vector<std::uint32_t>& packedPicture(layout::PictureId id,
                                                           PixelFormat format);

private:
    const ElementModel& m_elements;
    // The grid cells each picture of the paint order meets (its drawn part never changes); zero
    // for a text, whose rectangle follows its caption.
    std::vector<std::uint64_t> m_pictureCells;
    // The areas of the current repaint with their cells, kept so that a repaint allocates
    // nothing.
    struct Clip {
        layout::Rect rect;
        std::uint64_t cells;
    };
    std::vector<Clip> m_clips;
};

} // namespace model
