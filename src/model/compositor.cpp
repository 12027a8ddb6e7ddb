#include "compositor.h"

#include "text_face.h"

#include "layout/window_layout.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace model {

namespace {

using layout::boundingBox;
using layout::intersection;
using layout::isEmpty;

layout::Rect drawingRect() {
    return {0, 0, layout::windowLayout().drawingWidth, layout::windowLayout().drawingHeight};
}

void fill(const PixelBuffer& target, const layout::Rect& area, layout::Rgb colour) {
    const std::uint32_t pixel = packPixel(colour, target.format);
    const std::size_t lineLength = std::size_t(area.width) * std::size_t(target.scale);
    std::uint32_t* const first = target.at(area.x, area.y);
    std::fill_n(first, lineLength, pixel);
    // The other lines copy the first: the library's copy is vectorised, a fill loop is not at
    // every optimisation level.
    std::uint32_t* line = first + target.stride;
    for (int row = 1; row < area.height * target.scale; ++row, line += target.stride)
        std::memcpy(line, first, lineLength * sizeof(std::uint32_t));
}

// Copies the `part` of a picture whose top-left pixel lies on `origin`. Every picture pixel
// replaces what lies beneath, enlarged to a whole block on a dense display, never blended.
void copyPixels(const PixelBuffer& target, const layout::Rect& origin,
                const std::vector<std::uint32_t>& picture, int pictureWidth,
                const layout::Rect& part) {
    const int scale = target.scale;
    const std::size_t rowBytes = std::size_t(part.width) * sizeof(std::uint32_t);
    for (int y = part.y; y <= part.bottom(); ++y) {
        const std::uint32_t* source =
            picture.data() + std::ptrdiff_t(y - origin.y) * pictureWidth + (part.x - origin.x);
        std::uint32_t* first = target.at(part.x, y);
        if (scale == 1) {
            std::memcpy(first, source, rowBytes);
            continue;
        }
        for (int x = 0; x < part.width; ++x)
            std::fill_n(first + std::ptrdiff_t(x) * scale, scale, source[x]);
        for (int row = 1; row < scale; ++row)
            std::memcpy(first + row * target.stride, first, rowBytes * std::size_t(scale));
    }
}

// `colour` over `pixel` by `coverage` of 255, each byte but the unused top one on its own, so
// that it holds for either pixel format.
std::uint32_t blend(std::uint32_t pixel, std::uint32_t colour, std::uint32_t coverage) {
    std::uint32_t out = 0xff000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t beneath = pixel >> shift & 0xff;
        const std::uint32_t ink = colour >> shift & 0xff;
        out |= ((ink * coverage + beneath * (255 - coverage) + 127) / 255) << shift;
    }
    return out;
}

// Draws a text's glyphs over the part `clip` (layout pixels) of its rectangle: an opaque text
// lies on the window colour, a transparent one on whatever was painted beneath it.
void drawText(const PixelBuffer& target, const TextElement& text, const layout::Rect& clip) {
    if (!text.isTransparent())
        fill(target, clip, layout::windowLayout().background);
    const int scale = target.scale;
    const int left = clip.x * scale;
    const int top = clip.y * scale;
    const int right = (clip.x + clip.width) * scale;
    const int bottom = (clip.y + clip.height) * scale;
    const std::uint32_t colour = packPixel(text.colour(), target.format);
    const layout::Rect& rect = text.rect();
    for (const PlacedGlyph& placed :
         TextFace::window().layOut(text.caption(), text.font(), scale)) {
        const Glyph& glyph = *placed.glyph;
        const int x0 = rect.x * scale + placed.x + glyph.left;
        const int y0 = rect.y * scale + glyph.top;
        const int fromX = std::max(x0, left);
        const int toX = std::min(x0 + glyph.width, right);
        // A glyph beside the clip has no line inside the buffer to point at.
        if (fromX >= toX)
            continue;
        for (int y = std::max(y0, top); y < std::min(y0 + glyph.height, bottom); ++y) {
            const std::uint8_t* coverage =
                glyph.coverage.data() + std::ptrdiff_t(y - y0) * glyph.width;
            std::uint32_t* const line = target.device(fromX, y);
            for (int x = fromX; x < toX; ++x) {
                const std::uint8_t a = coverage[x - x0];
                std::uint32_t& pixel = line[x - fromX];
                if (a == 255)
                    pixel = colour;
                else if (a != 0)
                    pixel = blend(pixel, colour, a);
            }
        }
    }
}

} // namespace

Compositor::Compositor(const ElementModel& elements)
    : m_elements(elements) {}

void Compositor::paintAll(const PixelBuffer& target) {
    const layout::Rect all = drawingRect();
    paint(target, std::span(&all, 1));
}

void Compositor::paint(const PixelBuffer& target, std::span<const layout::Rect> areas) {
    // Every area is filled first and then every element is drawn into the areas it meets, in
    // paint order: each pixel ends as the topmost visible element over it, as if each area were
    // painted on its own, but each element is looked at once.
    const layout::Rect drawing = drawingRect();
    m_clips.clear();
    layout::Rect bounds;
    for (const layout::Rect& area : areas) {
        const layout::Rect clip = intersection(area, drawing);
        if (isEmpty(clip))
            continue;
        fill(target, clip, layout::windowLayout().background);
        bounds = m_clips.empty() ? clip : boundingBox(bounds, clip);
        m_clips.push_back(clip);
    }
    if (m_clips.empty())
        return;

    for (const ElementModel::Element& element : m_elements.paintOrder()) {
        if (const auto* pic = std::get_if<const PictureElement*>(&element)) {
            const PictureElement& p = **pic;
            if (!p.isVisible() || isEmpty(intersection(p.drawnPart(), bounds)))
                continue;
            const std::vector<std::uint32_t>* packed = nullptr;
            for (const layout::Rect& clip : m_clips) {
                const layout::Rect part = intersection(p.drawnPart(), clip);
                if (isEmpty(part))
                    continue;
                if (!packed)
                    packed = &packedPicture(p.pictureId(), target.format);
                copyPixels(target, p.rect(), *packed, p.picture().width(), part);
            }
            continue;
        }
        const TextElement& t = *std::get<const TextElement*>(element);
        if (isEmpty(intersection(t.rect(), bounds)))
            continue;
        for (const layout::Rect& clip : m_clips) {
            const layout::Rect textClip = intersection(t.rect(), clip);
            if (!isEmpty(textClip))
                drawText(target, t, textClip);
        }
    }
}

const std::vector<std::uint32_t>& Compositor::packedPicture(layout::PictureId id,
                                                            PixelFormat format) {
    static std::array<std::array<std::optional<std::vector<std::uint32_t>>, 2>,
                      layout::pictureCount>
        cache;
    std::optional<std::vector<std::uint32_t>>& slot =
        cache.at(std::size_t(id)).at(format == PixelFormat::Xrgb32 ? 0 : 1);
    if (!slot) {
        const layout::Picture& picture = layout::picture(id);
        std::vector<std::uint32_t> packed;
        packed.reserve(picture.pixels().size());
        for (const layout::Rgb pixel : picture.pixels())
            packed.push_back(packPixel(pixel, format));
        slot = std::move(packed);
    }
    return *slot;
}

} // namespace model
