/*
 * Advances a four-stage ripple counter by one input toggle, saving the old outputs first because
 * later stages detect falls against them.
 */
#include "counter_state.h"

#include <limits>

namespace citac {

void AdvanceCounter(CounterState& state) {
    snapshotAndCount(state);
    rippleStages(state);
}

void snapshotAndCount(CounterState& state) {
    state.PrevQA = state.QA;
    state.PrevQB = state.QB;
    state.PrevQC = state.QC;
    if (state.InLevel == 0) {
        // Signed overflow would be undefined; wrapping to 0 keeps the low four bits counting.
        if (state.PulseCount == std::numeric_limits<std::int32_t>::max())
            state.PulseCount = 0;
        else
            state.PulseCount = state.PulseCount + 1;
    }
}

void rippleStages(CounterState& state) {
    if (state.InLevel == 0)
        state.QA = 1 - state.QA;
    // With QA=1, QB=1, QC=0, a falling input gives 0, 0, 1, and QD holds.
    if (state.QA == 0 && state.PrevQA == 1)
        state.QB = 1 - state.QB;
    if (state.QB == 0 && state.PrevQB == 1)
        state.QC = 1 - state.QC;
    if (state.QC == 0 && state.PrevQC == 1)
        state.QD = 1 - state.QD;
}

int stepIndex(const CounterState& state) {
    // PulseCount 17 with InLevel 1 gives 2 × 1 + 1 = 3.
    return 2 * (state.PulseCount % 16) + state.InLevel;
}

} // namespace citac
