#pragma once

#include "model/window_protocol.h"

namespace web {

/// A window that shows nothing of its form: a press on it runs the protocol, the handler and the
/// model's writes as the page's window does, and nothing it is told goes anywhere. The page
/// rehearses its first press on one, so that the pupil's first press meets that code compiled.
class UnseenWindow final : public model::WindowProtocol {
public:
    using model::WindowProtocol::WindowProtocol;

private:
    void repaintDrawing(std::span<const layout::Rect>) override {}
    void showButtonCaption(std::size_t, std::string_view) override {}
    void showButtonName(std::size_t, std::string_view) override {}
    void showButtonDescription(std::size_t, std::string_view) override {}
    void showDrawingName(std::string_view) override {}
    void showDrawingDescription(std::string_view) override {}
    void showError(std::string_view) override {}
};

} // namespace web
