#pragma once

#include "element_model.h"
#include "push_button.h"
#include "timer.h"

#include <deque>
#include <string_view>

namespace app {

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

private:
    ElementModel m_elements;
    std::deque<PushButton> m_buttons;
    Timer m_timer;
};

} // namespace app
