#pragma once

#include "model/compositor.h"
#include "model/form.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace web {

/// Shows a `Form` in the page: the drawing in a pixel buffer that the page puts on its canvas,
/// the push buttons as the page's own buttons, and the one place where handlers are run. Every
/// change is handed to the page's script (Module.citacPage) when a handler returns.
class PageWindow {
public:
    /// `scale` device pixels per layout pixel: the nearest whole device pixel ratio.
    PageWindow(model::Form& form, int scale);
    PageWindow(const PageWindow&) = delete;
    PageWindow& operator=(const PageWindow&) = delete;

    /// Tells the page the drawing's size and the buttons in tab order, then shows everything.
    void open();

    /// Paints the whole drawing anew at another scale; the same scale changes nothing.
    void setScale(int scale);

    /// The button at `index` in tab order was pressed: by the mouse, Space or Enter.
    void press(int index);

    /// Runs one event handler of the form to completion and shows what it changed.
    void runHandler(const std::function<void()>& handler);

private:
    void paint(std::span<const layout::Rect> areas);
    void showTexts();

    model::Form& m_form;
    model::Compositor m_compositor;
    std::vector<model::PushButton*> m_buttons; // in tab order
    int m_scale = 0;
    std::vector<std::uint32_t> m_pixels;
    // The boxes of the current repaint that go to the canvas, kept so that a click allocates
    // nothing.
    std::vector<layout::Rect> m_boxes;
    // What the page shows now, for the buttons in tab order and for the drawing.
    struct ShownButton {
        std::string caption;
        model::AccessibleText text;
    };
    std::vector<ShownButton> m_shownButtons;
    model::AccessibleText m_shownDrawing;
};

} // namespace web
