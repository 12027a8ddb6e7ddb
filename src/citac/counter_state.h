#pragma once

#include <cstdint>

namespace citac {

/// The counter's levels during a step, and the count of falling input edges.
struct CounterState {
    std::uint8_t InLevel = 0;
    std::uint8_t QA = 0;
    std::uint8_t QB = 0;
    std::uint8_t QC = 0;
    std::uint8_t QD = 0;
    std::uint8_t PrevQA = 0;
    std::uint8_t PrevQB = 0;
    std::uint8_t PrevQC = 0;
    std::int32_t PulseCount = 0;
};

/// The clock rule for one toggle of the input: `InLevel` and `QA` … `QD` must hold the levels
/// just loaded, with the input already inverted. Runs `snapshotAndCount`, then `rippleStages`.
void AdvanceCounter(CounterState& state);

/// The first half of the clock rule: remembers the outputs before any stage toggles and counts
/// a falling input edge. The count goes from 2,147,483,647 back to 0, a multiple of 16, so the
/// outputs and the diagram column stay in step with it.
void snapshotAndCount(CounterState& state);

/// The second half of the clock rule: stage 1 toggles on a falling input, and each further
/// stage toggles when the output before it fell during this step.
void rippleStages(CounterState& state);

/// 2 × (`PulseCount` mod 16) + `InLevel`: the diagram column of the current click, 0 to 31.
int stepIndex(const CounterState& state);

} // namespace citac
