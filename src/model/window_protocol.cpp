#include "window_protocol.h"

#include <exception>

namespace model {

namespace {

// Whether `now` differs from what the host shows; `shown` then holds it.
bool changed(std::string& shown, std::string_view now) {
    if (now == shown)
        return false;
    shown.assign(now);
    return true;
}

} // namespace

WindowProtocol::WindowProtocol(Form& form)
    : m_form(form)
    , m_shownButtons(form.buttons().size()) {
    // A tick is an event like a click: its error is caught and its changes repainted the same way.
    form.timer().backend().setDispatch(
        [this](const std::function<void()>& tick) { runHandler(tick); });
}

WindowProtocol::~WindowProtocol() {
    m_form.timer().backend().setDispatch(nullptr);
}

void WindowProtocol::runHandler(const std::function<void()>& handler) {
    // Only a failing handler costs an allocation here.
    std::string error;
    bool failed = false;
    try {
        handler();
    } catch (const std::exception& e) {
        failed = true;
        error = e.what();
    } catch (...) {
        failed = true;
        error = "Unknown error";
    }
    // What the handler did before it failed is shown with the error.
    const std::vector<layout::Rect>& dirty = m_form.elements().takeDirty();
    if (!dirty.empty())
        repaintDrawing(dirty);
    showChangedTexts();
    if (failed)
        showError(error);
}

void WindowProtocol::press(std::size_t index) {
    if (index >= m_form.buttons().size())
        return;
    PushButton* push = &m_form.buttons()[index];
    runHandler([push] { push->click(); });
}

void WindowProtocol::showChangedTexts() {
    // Only what changed goes to the host: a screen reader hears each change it is told of.
    bool any = false;
    const auto differs = [&any](std::string& shown, std::string_view now) {
        const bool differs = changed(shown, now);
        any = any || differs;
        return differs;
    };
    for (std::size_t i = 0; i < m_shownButtons.size(); ++i) {
        const PushButton& button = m_form.buttons()[i];
        const AccessibleText now = m_form.buttonAccessibleText(button);
        ShownButton& shown = m_shownButtons[i];
        if (differs(shown.caption, button.caption()))
            showButtonCaption(i, shown.caption);
        if (differs(shown.text.name, now.name))
            showButtonName(i, shown.text.name);
        if (differs(shown.text.description, now.description))
            showButtonDescription(i, shown.text.description);
    }
    const AccessibleText drawing = m_form.drawingAccessibleText();
    if (differs(m_shownDrawing.name, drawing.name))
        showDrawingName(m_shownDrawing.name);
    if (differs(m_shownDrawing.description, drawing.description))
        showDrawingDescription(m_shownDrawing.description);
    if (any)
        textsChanged();
}

} // namespace model
