#pragma once

#include "citac/tform1.h"

namespace citac {

/// The counter's state inside the window class, which the window shows only in part: the count
/// after a wrap, and a start from a count that no quick run of clicks reaches.
struct TForm1TestAccess {
    static CounterState& state(TForm1& form) { return form.m_state; }
    static const CounterState& state(const TForm1& form) { return form.m_state; }
};

} // namespace citac
