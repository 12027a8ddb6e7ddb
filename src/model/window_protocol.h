#pragma once

#include "form.h"

#include "layout/geometry.h"

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace model {

/// What every window that shows a `Form` does around a handler, written once for all hosts: it
/// runs the handler (a button's click, the timer's tick) catching what it raises, has the host
/// repaint what the handler changed, tells it the texts that changed and nothing else, and then
/// an error the handler raised. A host window derives from it and shows what it is told.
class WindowProtocol {
public:
    /// Ticks of the form's timer are run by this window from now on.
    explicit WindowProtocol(Form& form);
    WindowProtocol(const WindowProtocol&) = delete;
    WindowProtocol& operator=(const WindowProtocol&) = delete;
    virtual ~WindowProtocol();

    Form& form() { return m_form; }

    /// Runs one event handler of the form to completion and shows what it changed. An error it
    /// raises goes to `showError` after its changes up to then are shown; the window then goes
    /// on with the next event.
    void runHandler(const std::function<void()>& handler);

    /// The form's button at `index` in tab order was pressed; any other index presses nothing.
    void press(std::size_t index);

protected:
    /// Tells the host each text that differs from what it was last told; before the first call
    /// the host is taken to show empty texts. The host calls it once when it first shows the
    /// form, after that every handler does.
    void showChangedTexts();

    /// Repaints the parts `areas` (in layout pixels) of the drawing and shows them.
    virtual void repaintDrawing(std::span<const layout::Rect> areas) = 0;
    /// The button at `index` in tab order has a new caption, accessible name or description;
    /// each is told only when it changed.
    virtual void showButtonCaption(std::size_t index, std::string_view caption) = 0;
    virtual void showButtonName(std::size_t index, std::string_view name) = 0;
    virtual void showButtonDescription(std::size_t index, std::string_view description) = 0;
    /// The drawing has a new accessible name or description; each is told only when it changed.
    virtual void showDrawingName(std::string_view name) = 0;
    virtual void showDrawingDescription(std::string_view description) = 0;
    /// The texts told since the last call are all there are for now: a host that gathers them
    /// shows them at once. Told only after at least one text changed.
    virtual void textsChanged() {}
    /// A handler failed with `message`; "Unknown error" where it raised no standard error.
    virtual void showError(std::string_view message) = 0;

    /// What the host was last told of the button at `index` in tab order, and of the drawing.
    const AccessibleText& toldButtonText(std::size_t index) const {
        return m_shownButtons[index].text;
    }
    const AccessibleText& toldDrawingText() const { return m_shownDrawing; }

private:
    Form& m_form;
    // What the host shows now, for the buttons in tab order and for the drawing.
    struct ShownButton {
        std::string caption;
        AccessibleText text;
    };
    std::vector<ShownButton> m_shownButtons;
    AccessibleText m_shownDrawing;
};

} // namespace model
