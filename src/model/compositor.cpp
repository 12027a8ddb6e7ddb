#include "compositor.h"

#include "text_face.h"

#include "layout/window_layout.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace model {

namespace {

using layout::intersection;
using layout::isEmpty;

layout::Rect drawingRect() {
    return {0, 0, layout::windowLayout().drawingWidth, layout::windowLayout().drawingHeight};
}

// The drawing as a grid of 8 x 8 cells, a rectangle as the bits of the cells it meets (row by
// row, eight bits a row): two rectangles without a cell in common cannot meet.
constexpr int gridSize = 8;

int cellOf(int at, int length) {
    return std::clamp(at * gridSize / length, 0, gridSize - 1);
}

std::uint64_t cellsOf(const layout::Rect& rect) {
    if (isEmpty(rect))
        return 0;
    const layout::Rect drawing = drawingRect();
    const int left = cellOf(rect.x, drawing.width);
    const int right = cellOf(rect.right(), drawing.width);
    const std::uint64_t row =
        ((std::uint64_t(1) << (right + 1)) - 1) & ~((std::uint64_t(1) << left) - 1);
    std::uint64_t cells = 0;
    for (int y = cellOf(rect.y, drawing.height); y <= cellOf(rect.bottom(), drawing.height); ++y)
        cells |= row << (y * gridSize);
    return cells;
}

// Device pixels up to which a part is written column by column: most areas of a click are wires
// and diagram strokes a few pixels wide, and a row of a few pixels is not worth a call of the
// library's copy (in WebAssembly such a call costs more than the pixels).
constexpr int narrowColumns = 16;

void fill(const PixelBuffer& target, const layout::Rect& area, layout::Rgb colour) {
    const std::uint32_t pixel = packPixel(colour, target.format);
    const std::size_t lineLength = std::size_t(area.width) * std::size_t(target.scale);
    const int lines = area.height * target.scale;
    std::uint32_t* const first = target.at(area.x, area.y);
    if (lineLength <= std::size_t(narrowColumns)) {
        for (std::size_t x = 0; x < lineLength; ++x) {
            std::uint32_t* at = first + x;
            for (int row = 0; row < lines; ++row, at += target.stride)
                *at = pixel;
        }
        return;
    }
    std::fill_n(first, lineLength, pixel);
    // The other lines copy the first: the library's copy is vectorised, a fill loop is not at
    // every optimisation level.
    std::uint32_t* line = first + target.stride;
    for (int row = 1; row < lines; ++row, line += target.stride)
        std::memcpy(line, first, lineLength * sizeof(std::uint32_t));
}

// Copies the `part` of a picture whose top-left pixel lies on `origin`. Every picture pixel
// replaces what lies beneath, enlarged to a whole block on a dense display, never blended.
void copyPixels(const PixelBuffer& target, const layout::Rect& origin,
                const std::vector<std::uint32_t>& picture, int pictureWidth,
                const layout::Rect& part) {
    const int scale = target.scale;
    if (part.width * scale <= narrowColumns) {
        std::uint32_t* const first = target.at(part.x, part.y);
        for (int x = 0; x < part.width * scale; ++x) {
            const std::uint32_t* source = picture.data() +
                                          std::ptrdiff_t(part.y - origin.y) * pictureWidth +
                                          (part.x - origin.x) + x / scale;
            std::uint32_t* at = first + x;
            for (int y = 0; y < part.height; ++y, source += pictureWidth)
                for (int row = 0; row < scale; ++row, at += target.stride)
                    *at = *source;
        }
        return;
    }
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
    : m_elements(elements) {
    m_pictureCells.reserve(elements.paintOrder().size());
    for (const ElementModel::Element& element : elements.paintOrder()) {
        const auto* pic = std::get_if<const PictureElement*>(&element);
        m_pictureCells.push_back(pic ? cellsOf((*pic)->drawnPart()) : 0);
    }
}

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
    std::uint64_t allCells = 0;
    for (const layout::Rect& area : areas) {
        const layout::Rect clip = intersection(area, drawing);
        if (isEmpty(clip))
            continue;
        fill(target, clip, layout::windowLayout().background);
        m_clips.push_back({clip, cellsOf(clip)});
        allCells |= m_clips.back().cells;
    }
    if (m_clips.empty())
        return;

    const std::vector<ElementModel::Element>& order = m_elements.paintOrder();
    // A click's areas lie all over the drawing and most elements meet none of them: the cells
    // they share tell that with one test instead of one for each area.
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (const auto* pic = std::get_if<const PictureElement*>(&order[i])) {
            const std::uint64_t cells = m_pictureCells[i];
            if ((cells & allCells) == 0)
                continue;
            const PictureElement& p = **pic;
            if (!p.isVisible())
                continue;
            const std::vector<std::uint32_t>* packed = nullptr;
            for (const Clip& clip : m_clips) {
                if ((cells & clip.cells) == 0)
                    continue;
                const layout::Rect part = intersection(p.drawnPart(), clip.rect);
                if (isEmpty(part))
                    continue;
                if (!packed)
                    packed = &packedPicture(p.pictureId(), target.format);
                copyPixels(target, p.rect(), *packed, p.picture().width(), part);
            }
            continue;
        }
        const TextElement& t = *std::get<const TextElement*>(order[i]);
        const std::uint64_t cells = cellsOf(intersection(t.rect(), drawing));
        if ((cells & allCells) == 0)
            continue;
        for (const Clip& clip : m_clips) {
            if ((cells & clip.cells) == 0)
                continue;
            const layout::Rect textClip = intersection(t.rect(), clip.rect);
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
