/*
 * Sets up a window's elements, timer and buttons from its stored layout, and finds buttons by name
 * for its callers.
 */
#include "form.h"

#include "layout/window_layout.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace model {

Form::Form(TextMeasure measure, TimerBackend& timerBackend)
    : m_elements(std::move(measure))
    , m_timer(timerBackend, layout::windowLayout().timerInterval) {
    // Both hosts take the buttons in this order for the focus chain.
    std::vector<const layout::ButtonRow*> byTabOrder;
    for (const layout::ButtonRow& row : layout::buttonRows())
        byTabOrder.push_back(&row);
    // Only pointers are sorted, so the rows that the buttons refer to stay put. Rows with equal
    // tabOrder keep their stored order.
    std::stable_sort(byTabOrder.begin(), byTabOrder.end(),
                     [](const layout::ButtonRow* l, const layout::ButtonRow* r) {
                         return l->tabOrder < r->tabOrder;
                     });
    for (const layout::ButtonRow* row : byTabOrder)
        m_buttons.emplace_back(*row);
}

std::string_view Form::caption() const {
    return layout::windowLayout().caption;
}

PushButton& Form::button(std::string_view name) {
    // The first button with the name wins; an unknown name throws instead of returning a reference
    // to nothing.
    for (PushButton& b : m_buttons)
        if (b.row().name == name)
            return b;
    throw std::out_of_range("no button " + std::string(name));
}

} // namespace model
