#pragma once

#include "element_model.h"
#include "push_button.h"
#include "timer.h"

#include <deque>
#include <string>
#include <string_view>

namespace model {

/// What a screen reader is told about a part of the window: what it is and how it stands now.
/// An empty text leaves the platform's own.
struct AccessibleText {
    std::string name;
    std::string description;
};

/// A window as its stored layout describes it: the elements, the push buttons and the timer.
/// It knows no widgets; a host window shows it and feeds it clicks and ticks.
class Form {
public:
    Form(TextMeasure measure, TimerBackend& timerBackend);
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;
    virtual ~Form() = default;

    std::string_view caption() const;

    ElementModel& elements() { return m_elements; }
    const ElementModel& elements() const { return m_elements; }

    /// The buttons in tab order.
    std::deque<PushButton>& buttons() { return m_buttons; }
    PushButton& button(std::string_view name);

    Timer& timer() { return m_timer; }

    /// Only the window class knows what its drawing and buttons mean; the host asks after
    /// every handler. A bare form tells nothing.
    virtual AccessibleText drawingAccessibleText() const { return {}; }
    virtual AccessibleText buttonAccessibleText(const PushButton&) const { return {}; }

private:
    ElementModel m_elements;
    std::deque<PushButton> m_buttons;
    Timer m_timer;
};

} // namespace model
