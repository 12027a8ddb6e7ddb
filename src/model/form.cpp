#include "form.h"

#include "layout/window_layout.h"

#include <stdexcept>
#include <string>

namespace model {

Form::Form(TextMeasure measure, TimerBackend& timerBackend)
    : m_elements(std::move(measure))
    , m_timer(timerBackend, layout::windowSpec().timerInterval) {
    for (const layout::ButtonRow& row : layout::buttonRows())
        m_buttons.emplace_back(row);
}

std::string_view Form::caption() const {
    return layout::windowSpec().caption;
}

PushButton& Form::button(std::string_view name) {
    for (PushButton& b : m_buttons)
        if (b.row().name == name)
            return b;
    throw std::out_of_range("no button " + std::string(name));
}

} // namespace model
