#pragma once

#include "model/compositor.h"
#include "model/form.h"
#include "model/window_protocol.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace web {

/// Shows a `Form` in the page: the drawing in a pixel buffer that the page puts on its canvas,
/// and the push buttons as the page's own buttons. What it does around a handler is the
/// protocol's; every change it is told of goes to the page's script (Module.citacPage).
class PageWindow : public model::WindowProtocol {
public:
    /// `scale` device pixels per layout pixel (model::drawingScale).
    PageWindow(model::Form& form, int scale);

    /// Tells the page the drawing's size and the buttons in tab order, then shows everything.
    void open();

    /// Paints the whole drawing anew at another scale; the same scale changes nothing.
    void setScale(int scale);

    /// Runs a press's code once without pressing, so that the first press does not meet it cold:
    /// every picture's part of the drawing painted again as it is and put on the canvas, and the
    /// texts compared with those shown (none has changed, so none is told).
    void warmUp();

private:
    void repaintDrawing(std::span<const layout::Rect> areas) override;
    void showButtonCaption(std::size_t index, std::string_view caption) override;
    void showButtonName(std::size_t index, std::string_view name) override;
    void showButtonDescription(std::size_t index, std::string_view description) override;
    void showDrawingName(std::string_view name) override;
    void showDrawingDescription(std::string_view description) override;
    void textsChanged() override;
    /// In the page's problem area; the page goes on.
    void showError(std::string_view message) override;
    // One change for the page's next handing over of texts.
    void tell(char what, std::size_t index, std::string_view text);

    model::Compositor m_compositor;
    int m_scale = 0;
    std::vector<std::uint32_t> m_pixels;
    // The boxes of the current repaint that go to the canvas, kept so that a click allocates
    // nothing.
    std::vector<layout::Rect> m_boxes;
    // The changed texts gathered for the page, and for each button whether its description
    // was told since and the part of it the page shows. Both keep their capacity, so that a
    // click allocates nothing.
    std::string m_changes;
    struct Description {
        std::string shown;
        bool pending = false;
    };
    std::vector<Description> m_descriptions;
};

} // namespace web
