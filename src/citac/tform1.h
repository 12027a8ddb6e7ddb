#pragma once

#include "counter_state.h"

#include "app/form.h"

namespace citac {

/// The counter's window: its components under their layout names and the three handlers.
class TForm1 : public app::Form {
public:
    TForm1(app::TextMeasure measure, app::TimerBackend& timerBackend);

    void BitBtn1Click();
    void Button1Click();
    void Timer1Timer();

    const CounterState& counterState() const { return m_state; }

    app::PushButton& BitBtn1;
    app::PushButton& Button1;
    app::Timer& Timer1;

private:
    // Tests use it to start from a count that no quick run of clicks reaches.
    friend struct TForm1TestAccess;

    CounterState m_state;
};

} // namespace citac
