#include "page_window.h"

#include "layout/window_layout.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <span>
#include <string_view>
#include <variant>

EM_JS(void, citacPageOpen, (int width, int height), { Module.citacPage.open(width, height); });

EM_JS(void, citacPageAddButton,
      (const char* name, int x, int y, int width, int height, int pixelHeight, int bold), {
          Module.citacPage.addButton(UTF8ToString(name), x, y, width, height, pixelHeight,
                                     bold != 0);
      });

EM_JS(void, citacPageShowPixels,
      (const std::uint32_t* pixels, int width, int height, int x, int y, int areaWidth,
       int areaHeight),
      { Module.citacPage.showPixels(HEAPU8, pixels, width, height, x, y, areaWidth, areaHeight); });

// The texts a handler changed go over at once, decoded in one call: decoding and each call
// cost more than the rest of showing them. Each change is a letter for what it is, the button's
// index as one character from '0' and the text; the record separator (U+001E) ends all but the
// last. Their length is known, so they go straight to the runtime's decoder (UTF8ToString would
// first look for a terminating zero, byte by byte).
EM_JS(void, citacPageShowTexts, (const char* changes, int length), {
    Module.citacPage.showTexts(UTF8Decoder.decode(HEAPU8.subarray(changes, changes + length)));
});

EM_JS(void, citacPageShowError, (const char* message, int length),
      { Module.citacPage.showError(UTF8ToString(message, length)); });

namespace web {

namespace {

int drawingWidth() {
    return layout::windowLayout().drawingWidth;
}

int drawingHeight() {
    return layout::windowLayout().drawingHeight;
}

// Device pixels that a box may take in beyond its areas to save one copy.
constexpr int boxSlack = 1024;

int areaOf(const layout::Rect& rect) {
    return rect.width * rect.height;
}

} // namespace

PageWindow::PageWindow(model::Form& form, int scale)
    : model::WindowProtocol(form)
    , m_compositor(form.elements())
    , m_scale(std::max(1, scale))
    , m_descriptions(form.buttons().size()) {}

void PageWindow::open() {
    citacPageOpen(drawingWidth(), drawingHeight());
    for (const model::PushButton& push : form().buttons()) {
        const layout::ButtonRow& row = push.row();
        const std::string name(row.name);
        citacPageAddButton(name.c_str(), row.rect.x, row.rect.y, row.rect.width, row.rect.height,
                           row.font.pixelHeight, row.font.bold ? 1 : 0);
    }
    // Whatever changed while the form was built is covered by the whole drawing.
    form().elements().takeDirty();
    setScale(m_scale);
    showChangedTexts();
}

void PageWindow::setScale(int scale) {
    scale = std::max(1, scale);
    if (scale == m_scale && !m_pixels.empty())
        return;
    m_scale = scale;
    m_pixels.assign(std::size_t(drawingWidth()) * scale * std::size_t(drawingHeight()) * scale, 0);
    const layout::Rect all{0, 0, drawingWidth(), drawingHeight()};
    repaintDrawing(std::span(&all, 1));
}

void PageWindow::repaintDrawing(std::span<const layout::Rect> areas) {
    if (areas.empty())
        return;
    const model::PixelBuffer target{m_pixels.data(), std::ptrdiff_t(drawingWidth()) * m_scale,
                                    m_scale, model::PixelFormat::Rgbx8888};
    m_compositor.paint(target, areas);

    // Each copy to the canvas costs about as much as a thousand of its pixels (a click's copies
    // of larger boxes measured slower in Firefox, of smaller ones in WebKit), so areas close to
    // each other go over in one box.
    m_boxes.clear();
    for (const layout::Rect& area : areas) {
        const layout::Rect clipped =
            layout::intersection(area, {0, 0, drawingWidth(), drawingHeight()});
        if (layout::isEmpty(clipped))
            continue;
        bool merged = false;
        for (layout::Rect& box : m_boxes) {
            const layout::Rect both = layout::boundingBox(box, clipped);
            if (areaOf(both) - areaOf(box) - areaOf(clipped) <= boxSlack / (m_scale * m_scale)) {
                box = both;
                merged = true;
                break;
            }
        }
        if (!merged)
            m_boxes.push_back(clipped);
    }
    for (const layout::Rect& box : m_boxes)
        citacPageShowPixels(m_pixels.data(), drawingWidth() * m_scale, drawingHeight() * m_scale,
                            box.x * m_scale, box.y * m_scale, box.width * m_scale,
                            box.height * m_scale);
}

void PageWindow::warmUp() {
    std::vector<layout::Rect> areas;
    for (const model::ElementModel::Element& element : form().elements().paintOrder())
        if (const auto* picture = std::get_if<const model::PictureElement*>(&element))
            areas.push_back((*picture)->drawnPart());
    repaintDrawing(areas);
    showChangedTexts();
}

void PageWindow::tell(char what, std::size_t index, std::string_view text) {
    if (!m_changes.empty())
        m_changes.push_back('\x1e');
    m_changes.push_back(what);
    m_changes.push_back(char('0' + index));
    m_changes.append(text);
}

void PageWindow::showButtonCaption(std::size_t index, std::string_view caption) {
    tell('c', index, caption);
}

void PageWindow::showButtonName(std::size_t index, std::string_view name) {
    tell('n', index, name);
}

// A browser's screen reader reads out a focused button's description whenever it changes, so a
// button on the page tells only what it does, which stays: the state before it, which changes
// with every press, is read from the page's live region instead, once. The state is the
// drawing's description, told after the buttons' texts, so the part after it is taken when all
// are told.
void PageWindow::showButtonDescription(std::size_t index, std::string_view) {
    m_descriptions[index].pending = true;
}

void PageWindow::showDrawingName(std::string_view name) {
    tell('N', 0, name);
}

void PageWindow::showDrawingDescription(std::string_view description) {
    tell('D', 0, description);
}

void PageWindow::textsChanged() {
    for (std::size_t index = 0; index < m_descriptions.size(); ++index) {
        Description& description = m_descriptions[index];
        if (!description.pending)
            continue;
        description.pending = false;
        const std::string_view state = toldDrawingText().description;
        std::string_view whatItDoes = toldButtonText(index).description;
        if (whatItDoes.size() > state.size() && whatItDoes.starts_with(state) &&
            whatItDoes[state.size()] == ' ')
            whatItDoes.remove_prefix(state.size() + 1);
        if (whatItDoes == description.shown)
            continue;
        description.shown.assign(whatItDoes);
        tell('d', index, whatItDoes);
    }
    if (m_changes.empty())
        return;
    citacPageShowTexts(m_changes.data(), int(m_changes.size()));
    m_changes.clear();
}

void PageWindow::showError(std::string_view message) {
    citacPageShowError(message.data(), int(message.size()));
}

} // namespace web
