// The compositor's texts: each caption's glyphs from the window's face, blended in paint order
// into the frame and kept inside the text's rectangle, at every scale. Plain C++, no Qt. The
// expected pixels are worked out from the face's glyph coverage and the text's colour over what
// lies beneath, with a blend of the tests' own (expected_caption.h).

#include "expected_caption.h"
#include "test_canvas.h"

#include "layout/window_layout.h"
#include "model/compositor.h"
#include "model/element_model.h"
#include "model/text_face.h"

#include <doctest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using layout::Rect;
using layout::Rgb;
using model::Compositor;
using model::ElementModel;
using model::PixelFormat;
using testsupport::Canvas;
using testsupport::PixelBox;

/// The device pixels of a rectangle (layout pixels) of the canvas.
PixelBox pixelsOf(const Canvas& canvas, const Rect& r) {
    PixelBox box{r.width * canvas.scale, r.height * canvas.scale, {}};
    for (int y = r.y * canvas.scale; y < (r.y + r.height) * canvas.scale; ++y)
        for (int x = r.x * canvas.scale; x < (r.x + r.width) * canvas.scale; ++x)
            box.pixels.push_back(canvas.at(x, y));
    return box;
}

PixelBox plain(const Rect& r, int scale, Rgb colour) {
    return testsupport::plainBox(r.width * scale, r.height * scale, colour);
}

/// What a text should leave over `beneath`: its caption's glyphs in its colour.
PixelBox expectedText(const model::TextElement& text, int scale, PixelBox beneath) {
    return testsupport::withCaption(std::move(beneath), text.caption(), text.font(), text.colour(),
                                    scale);
}

bool near(const PixelBox& got, const PixelBox& want) {
    return testsupport::differingPixels(got, want) == 0;
}

int inked(const PixelBox& box, Rgb ground) {
    int count = 0;
    for (const Rgb& p : box.pixels)
        count += !(p == ground);
    return count;
}

const Rgb background = layout::windowLayout().background;

// Facts of the layout used below:
//   Label11: the count, blue, opaque, at (48, 64), 24 high, "0" at load.
//   Label6:  output d, black, opaque, at (120, 16), rank 23; Image268, a 2 x 2 dot at (144, 24)
//            ranked 288, lies over the right edge of a two-digit caption.
//   Label17: "in", opaque, at (40, 312), rank 204, over the axis Image42 (x = 56, rank 50).
//   Label2:  "1", transparent, at (200, 208), rank 273, over the wire Image4 (x 208 to 212).

// An opaque text at every scale and in both pixel formats: its glyphs at the scale's own
// resolution on the window colour, not scale x scale blocks of the plain drawing.
TEST_CASE("glyphsAtEveryScale") {
    struct Case {
        int scale;
        PixelFormat format;
    };
    const Case cases[] = {
        {1, PixelFormat::Xrgb32  },
        {2, PixelFormat::Rgbx8888},
        {3, PixelFormat::Xrgb32  },
    };
    int inkAtOne = 0;
    for (const Case& c : cases) {
        const std::string what = "scale " + std::to_string(c.scale) + ": ";
        ElementModel elements(model::faceTextMeasure());
        Compositor compositor(elements);
        Canvas canvas(c.scale, c.format);
        compositor.paintAll(canvas.buffer);
        const model::TextElement& count = elements.label(11);
        const PixelBox shown = pixelsOf(canvas, count.rect());
        CHECK_MESSAGE(
            near(shown, expectedText(count, c.scale, plain(count.rect(), c.scale, background))),
            (what + "the count's \"0\" is not its glyph on the window colour"));
        // The ink's area grows with the square of the scale.
        const int ink = inked(shown, background);
        if (c.scale == 1)
            inkAtOne = ink;
        CHECK_MESSAGE(
            (ink > 0 && std::abs(ink - inkAtOne * c.scale * c.scale) <= inkAtOne * c.scale),
            (what + "ink of " + std::to_string(ink) + " device pixels"));
        if (c.scale == 1)
            continue;
        int unevenBlocks = 0;
        const int w = count.rect().width * c.scale;
        for (int by = 0; by < count.rect().height; ++by)
            for (int bx = 0; bx < count.rect().width; ++bx) {
                const Rgb first = shown.pixels[std::size_t(by * c.scale * w + bx * c.scale)];
                bool even = true;
                for (int dy = 0; dy < c.scale; ++dy)
                    for (int dx = 0; dx < c.scale; ++dx)
                        even = even && shown.pixels[std::size_t((by * c.scale + dy) * w +
                                                                bx * c.scale + dx)] == first;
                unevenBlocks += !even;
            }
        CHECK_MESSAGE(unevenBlocks > 10, (what + "the glyph is an enlarged copy of the plain one"));
    }
}

// A text's glyphs stop at its rectangle and at the area being repainted.
TEST_CASE("clippedToItsRectangleAndTheArea") {
    // Captions measured 6 px short: the last glyph runs past the rectangle's right edge.
    const model::TextMeasure shortMeasure = [](std::string_view caption, layout::Font font) {
        return model::TextFace::window().width(caption, font) - 6;
    };
    ElementModel elements(shortMeasure);
    Compositor compositor(elements);
    Canvas canvas(1);
    compositor.paintAll(canvas.buffer);
    const model::TextElement& heading = elements.label(12); // "POČÍTADLO:", opaque
    const Rect r = heading.rect();
    CHECK_MESSAGE(near(pixelsOf(canvas, r), expectedText(heading, 1, plain(r, 1, background))),
                  "the clipped heading is not its glyphs");
    // The colon's dots lie in the 6 columns after the rectangle; there only the window colour.
    const Rect beyond{r.x + r.width, r.y, 6, r.height};
    CHECK_MESSAGE(inked(pixelsOf(canvas, beyond), background) == 0,
                  "a glyph drawn past the rectangle");
    ElementModel whole(model::faceTextMeasure());
    Compositor wholeCompositor(whole);
    Canvas wide(1);
    wholeCompositor.paintAll(wide.buffer);
    CHECK_MESSAGE(inked(pixelsOf(wide, beyond), background) > 0,
                  "the heading's last 6 columns have no ink to clip");

    // A repaint of part of a text writes only that part.
    const Rect part{r.x + 10, r.y + 2, 20, 6};
    canvas.pixels.assign(canvas.pixels.size(), 0u);
    compositor.paint(canvas.buffer, std::span(&part, 1));
    int touched = 0;
    for (const std::uint32_t p : canvas.pixels)
        touched += p != 0u;
    CHECK_MESSAGE(touched == part.width * part.height, "a partial repaint wrote outside its area");
    const PixelBox all = expectedText(heading, 1, plain(r, 1, background));
    bool same = true;
    for (int y = part.y; y < part.y + part.height; ++y)
        for (int x = part.x; x < part.x + part.width; ++x)
            same =
                same && canvas.at(x, y) == all.pixels[std::size_t((y - r.y) * r.width + x - r.x)];
    CHECK_MESSAGE(same, "a partial repaint differs from the whole text there");
}

// Paint order: a later picture covers a text, an opaque text covers an earlier picture, and a
// transparent one lets it show between its glyphs.
TEST_CASE("paintOrder") {
    ElementModel elements(model::faceTextMeasure());
    Compositor compositor(elements);
    Canvas canvas(1);
    elements.label(6).setCaption("10");
    (void)elements.takeDirty();
    compositor.paintAll(canvas.buffer);
    const Rect dot{144, 24, 2, 2};
    const layout::Picture& dotPicture = elements.image(268).picture();
    bool covered = true;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            covered = covered && canvas.at(dot.x + x, dot.y + y) == dotPicture.pixel(x, y);
    CHECK_MESSAGE(covered, "Image268 does not cover Label6");
    elements.image(268).setVisible(false);
    compositor.paint(canvas.buffer, elements.takeDirty());
    CHECK_MESSAGE(inked(pixelsOf(canvas, dot), background) > 0,
                  "Label6's \"10\" has no ink under Image268 to cover");

    // Label17 fills its rectangle with the window colour over the axis.
    const model::TextElement& in = elements.label(17);
    CHECK_MESSAGE(
        near(pixelsOf(canvas, in.rect()), expectedText(in, 1, plain(in.rect(), 1, background))),
        "Label17 does not cover the axis");
    CHECK_MESSAGE(canvas.at(56, 311) == layout::colour::black,
                  "the axis does not run up to Label17");

    // Label2 lies on what was painted before it: the same drawing with no caption.
    const model::TextElement& one = elements.label(2);
    const Rect r = one.rect();
    elements.label(2).setCaption("");
    (void)elements.takeDirty();
    compositor.paintAll(canvas.buffer);
    const PixelBox beneath = pixelsOf(canvas, r);
    CHECK_MESSAGE(inked(beneath, background) > 0, "nothing lies beneath Label2");
    elements.label(2).setCaption("1");
    compositor.paint(canvas.buffer, elements.takeDirty());
    CHECK_MESSAGE(near(pixelsOf(canvas, r), expectedText(one, 1, beneath)),
                  "Label2 is not its glyph over the wire");
}

// The count grows from one digit to two and shrinks back, each time repainting only what the
// model marked: the uncovered columns go back to the window colour.
TEST_CASE("captionGrowsAndShrinks") {
    ElementModel elements(model::faceTextMeasure());
    Compositor compositor(elements);
    Canvas canvas(2);
    compositor.paintAll(canvas.buffer);
    model::TextElement& count = elements.label(11);
    struct Step {
        const char* caption;
        int width;
    };
    // Digits are 13 px wide at 19 px bold; "10" is 26.
    const Step steps[] = {
        {"9",  13},
        {"10", 26},
        {"0",  13}
    };
    for (const Step& step : steps) {
        count.setCaption(step.caption);
        compositor.paint(canvas.buffer, elements.takeDirty());
        const std::string what = std::string("\"") + step.caption + "\": ";
        CHECK_MESSAGE(count.rect().width == step.width,
                      (what + "width " + std::to_string(count.rect().width)));
        CHECK_MESSAGE(near(pixelsOf(canvas, count.rect()),
                           expectedText(count, 2, plain(count.rect(), 2, background))),
                      (what + "not its glyphs"));
    }
    const Rect uncovered{48 + 13, 64, 13, 24};
    CHECK_MESSAGE(inked(pixelsOf(canvas, uncovered), background) == 0,
                  "the second digit of \"10\" is left after the shrink");
}

} // namespace
