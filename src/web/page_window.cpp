#include "page_window.h"

#include "layout/window_layout.h"

#include <emscripten/emscripten.h>

#include <algorithm>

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

EM_JS(void, citacPageShowButton,
      (int index, const char* caption, const char* name, const char* description), {
          Module.citacPage.showButton(index, UTF8ToString(caption), UTF8ToString(name),
                                      UTF8ToString(description));
      });

EM_JS(void, citacPageShowDrawing, (const char* name, const char* description),
      { Module.citacPage.showDrawing(UTF8ToString(name), UTF8ToString(description)); });

namespace web {

namespace {

int drawingWidth() {
    return layout::windowSpec().drawingWidth;
}

int drawingHeight() {
    return layout::windowSpec().drawingHeight;
}

} // namespace

PageWindow::PageWindow(model::Form& form, int scale)
    : m_form(form)
    , m_compositor(form.elements()) {
    for (model::PushButton& push : form.buttons())
        m_buttons.push_back(&push);
    std::stable_sort(m_buttons.begin(), m_buttons.end(),
                     [](model::PushButton* l, model::PushButton* r) {
                         return l->row().tabOrder < r->row().tabOrder;
                     });
    m_scale = std::max(1, scale);
}

void PageWindow::open() {
    citacPageOpen(drawingWidth(), drawingHeight());
    for (const model::PushButton* push : m_buttons) {
        const layout::ButtonRow& row = push->row();
        const std::string name(row.name);
        citacPageAddButton(name.c_str(), row.rect.x, row.rect.y, row.rect.width, row.rect.height,
                           row.font.pixelHeight, row.font.bold ? 1 : 0);
    }
    // Whatever changed while the form was built is covered by the whole drawing.
    m_form.elements().takeDirty();
    setScale(m_scale);
    showTexts();
}

void PageWindow::setScale(int scale) {
    scale = std::max(1, scale);
    if (scale == m_scale && !m_pixels.empty())
        return;
    m_scale = scale;
    m_pixels.assign(std::size_t(drawingWidth()) * scale * std::size_t(drawingHeight()) * scale, 0);
    const layout::Rect all{0, 0, drawingWidth(), drawingHeight()};
    paint(std::span(&all, 1));
}

void PageWindow::press(int index) {
    if (index < 0 || std::size_t(index) >= m_buttons.size())
        return;
    model::PushButton* push = m_buttons[std::size_t(index)];
    runHandler([push] { push->click(); });
}

void PageWindow::runHandler(const std::function<void()>& handler) {
    handler();
    paint(m_form.elements().takeDirty());
    showTexts();
}

void PageWindow::paint(std::span<const layout::Rect> areas) {
    if (areas.empty())
        return;
    const model::PixelBuffer target{m_pixels.data(), std::ptrdiff_t(drawingWidth()) * m_scale,
                                    m_scale, model::PixelFormat::Rgbx8888};
    m_texts.setTarget(target);
    m_compositor.paint(target, areas, m_texts);

    // The page copies one box to its canvas: the bounding box of the areas, in device pixels.
    int left = drawingWidth(), top = drawingHeight(), right = 0, bottom = 0;
    for (const layout::Rect& area : areas) {
        left = std::min(left, std::max(area.x, 0));
        top = std::min(top, std::max(area.y, 0));
        right = std::max(right, std::min(area.x + area.width, drawingWidth()));
        bottom = std::max(bottom, std::min(area.y + area.height, drawingHeight()));
    }
    if (right <= left || bottom <= top)
        return;
    citacPageShowPixels(m_pixels.data(), drawingWidth() * m_scale, drawingHeight() * m_scale,
                        left * m_scale, top * m_scale, (right - left) * m_scale,
                        (bottom - top) * m_scale);
}

void PageWindow::showTexts() {
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        const model::AccessibleText text = m_form.buttonAccessibleText(*m_buttons[i]);
        citacPageShowButton(int(i), m_buttons[i]->caption().c_str(), text.name.c_str(),
                            text.description.c_str());
    }
    const model::AccessibleText drawing = m_form.drawingAccessibleText();
    citacPageShowDrawing(drawing.name.c_str(), drawing.description.c_str());
}

} // namespace web
