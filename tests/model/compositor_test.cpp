#include "fixed_text_measure.h"
#include "test_canvas.h"

#include "model/compositor.h"
#include "model/element_model.h"

#include "layout/picture.h"
#include "layout/window_layout.h"

#include <doctest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using model::Compositor;
using model::ElementModel;
using model::PixelFormat;
using testsupport::Canvas;

/// The layout pixels that lie in a text's rectangle, row by row: the texts have a test of their
/// own. Made once, as the tests ask for millions of device pixels (and memcheck runs them too).
std::vector<bool> textMask(const ElementModel& elements) {
    const layout::WindowLayout& stored = layout::windowLayout();
    std::vector<bool> mask(std::size_t(stored.drawingWidth) * std::size_t(stored.drawingHeight));
    for (const layout::TextRow& row : layout::textRows()) {
        const layout::Rect& r = elements.label(layout::elementNumber(row.name)).rect();
        for (int y = std::max(r.y, 0); y <= std::min(r.bottom(), stored.drawingHeight - 1); ++y)
            for (int x = std::max(r.x, 0); x <= std::min(r.right(), stored.drawingWidth - 1); ++x)
                mask[std::size_t(y) * std::size_t(stored.drawingWidth) + std::size_t(x)] = true;
    }
    return mask;
}

bool inText(const std::vector<bool>& mask, int x, int y) {
    return mask[std::size_t(y) * std::size_t(layout::windowLayout().drawingWidth) + std::size_t(x)];
}

void hideAllPictures(ElementModel& elements) {
    for (std::size_t number = 1; number <= layout::pictureRows().size(); ++number)
        elements.image(int(number)).setVisible(false);
}

} // namespace

TEST_CASE("pixelFormats") {
    // A canvas reads the bytes R, G, B, A; Qt's RGB32 reads a native 0xffRRGGBB word.
    const layout::Rgb colour{0x12, 0x34, 0x56};
    const std::uint32_t rgbx = model::packPixel(colour, PixelFormat::Rgbx8888);
    unsigned char bytes[4];
    std::memcpy(bytes, &rgbx, sizeof bytes);
    CHECK(int(bytes[0]) == 0x12);
    CHECK(int(bytes[1]) == 0x34);
    CHECK(int(bytes[2]) == 0x56);
    CHECK(int(bytes[3]) == 0xff);
    CHECK(model::packPixel(colour, PixelFormat::Xrgb32) == 0xff123456u);
}

TEST_CASE("cataloguePictureIsConvertedOnce") {
    const auto& first = Compositor::packedPicture(layout::PictureId::FlipFlop, PixelFormat::Xrgb32);
    const auto& again = Compositor::packedPicture(layout::PictureId::FlipFlop, PixelFormat::Xrgb32);
    CHECK(&first == &again);
    CHECK(first.size() == std::size_t(82 * 92));
    const auto& red = Compositor::packedPicture(layout::PictureId::LiveDot, PixelFormat::Rgbx8888);
    CHECK(red.size() == std::size_t(5 * 5));
    CHECK(red.front() == model::packPixel(layout::colour::liveRed, PixelFormat::Rgbx8888));
}

TEST_CASE("eachPictureLandsOnItsCornerUnstretched") {
    // Each picture element shown alone paints exactly the part of its rectangle that its picture
    // covers, with the picture's top-left pixel on the rectangle's, and nothing else.
    ElementModel elements(testsupport::fixedTextMeasure);
    hideAllPictures(elements);
    const std::vector<bool> texts = textMask(elements);
    Compositor compositor(elements);
    Canvas canvas;
    for (const layout::PictureRow& row : layout::pictureRows()) {
        model::PictureElement& element = elements.image(layout::elementNumber(row.name));
        element.setVisible(true);
        compositor.paintAll(canvas.buffer);
        element.setVisible(false);

        const layout::Picture& picture = layout::picture(row.picture);
        int painted = 0;
        for (int y = row.rect.y; y <= row.rect.bottom(); ++y) {
            for (int x = row.rect.x; x <= row.rect.right(); ++x) {
                const layout::Rgb shown = canvas.at(x, y);
                if (inText(texts, x, y))
                    continue;
                const int px = x - row.rect.x;
                const int py = y - row.rect.y;
                if (px < picture.width() && py < picture.height()) {
                    CHECK_MESSAGE(shown == picture.pixel(px, py), row.name);
                    ++painted;
                } else {
                    CHECK_MESSAGE(shown == layout::windowLayout().background, row.name);
                }
            }
        }
        CHECK_MESSAGE(painted > 0, row.name);
    }
}

TEST_CASE("everyPicturePixelIsASharpBlock") {
    struct Row {
        const char* name;
        int scale;
        PixelFormat format;
    };
    // clang-format off
    const Row rows[] = {
    //   what          scale  format
        {"2, canvas",  2,     PixelFormat::Rgbx8888},
        {"3, Qt",      3,     PixelFormat::Xrgb32  },
    };
    // clang-format on
    for (const Row& row : rows)
        SUBCASE(row.name) {
            const int scale = row.scale;
            ElementModel elements(testsupport::fixedTextMeasure);
            const std::vector<bool> texts = textMask(elements);
            Compositor compositor(elements);
            Canvas plain;
            compositor.paintAll(plain.buffer);
            Canvas dense(scale, row.format);
            compositor.paintAll(dense.buffer);
            // The texts are rasterised at the dense resolution instead.
            for (int y = 0; y < dense.height; ++y)
                for (int x = 0; x < dense.width; ++x)
                    if (!inText(texts, x / scale, y / scale) &&
                        !(dense.at(x, y) == plain.at(x / scale, y / scale)))
                        FAIL("device pixel " << x << ", " << y);
        }
}

TEST_CASE("repaintStaysInsideItsAreas") {
    ElementModel elements(testsupport::fixedTextMeasure);
    Compositor compositor(elements);
    Canvas canvas;
    compositor.paintAll(canvas.buffer);

    // Image21 is the red overlay of the input wire at (48, 176). Only the left part of it and a
    // part of Label11 at (48, 64) are repainted.
    elements.image(21).setVisible(true);
    canvas.pixels.assign(canvas.pixels.size(), 0u);
    const layout::Rect areas[] = {
        {48, 170, 20, 20},
        {50, 70,  10, 10}
    };
    compositor.paint(canvas.buffer, areas);
    CHECK(canvas.at(67, 178) == layout::colour::liveRed);
    CHECK(canvas.at(68, 178) == layout::Rgb{});
    CHECK(canvas.at(50, 185) == layout::windowLayout().background);
    CHECK(canvas.at(47, 178) == layout::Rgb{});
    // The count's "0" has ink in its part.
    int ink = 0;
    for (int y = 70; y < 80; ++y)
        for (int x = 50; x < 60; ++x)
            ink += !(canvas.at(x, y) == layout::windowLayout().background);
    CHECK(ink > 0);
    // Outside the areas nothing was touched.
    int touched = 0;
    for (const std::uint32_t pixel : canvas.pixels)
        touched += pixel != 0u;
    CHECK(touched == 20 * 20 + 10 * 10);
}

// However the drawing is cut into areas, painting all of them in one repaint gives the whole
// drawing: no element is left out of an area it meets, also one that meets it by a single
// pixel row or column at its edge.
TEST_CASE("areasTogetherPaintTheWholeDrawing") {
    const int width = layout::windowLayout().drawingWidth;
    const int height = layout::windowLayout().drawingHeight;
    struct Cut {
        std::string name;
        int across;
        int down;
    };
    const Cut cuts[] = {
        {"columns", 1,     height},
        {"rows",    width, 1     },
        {"tiles",   13,    11    },
    };
    for (const bool allShown : {false, true}) {
        ElementModel elements(testsupport::fixedTextMeasure);
        if (allShown)
            for (std::size_t number = 1; number <= layout::pictureRows().size(); ++number)
                elements.image(int(number)).setVisible(true);
        Compositor compositor(elements);
        Canvas whole;
        compositor.paintAll(whole.buffer);
        for (const Cut& cut : cuts) {
            CAPTURE(cut.name);
            CAPTURE(allShown);
            std::vector<layout::Rect> areas;
            for (int y = 0; y < height; y += cut.down)
                for (int x = 0; x < width; x += cut.across)
                    areas.push_back({x, y, cut.across, cut.down});
            Canvas pieces;
            compositor.paint(pieces.buffer, areas);
            CHECK(pieces.pixels == whole.pixels);
        }
    }
}
