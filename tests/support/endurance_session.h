#pragma once

#include <functional>
#include <string>
#include <vector>

// A long session in one window: 100,000 input clicks and 1,000 resets, with the reset flash
// ending by a tick after some of the clicks that follow a reset and some resets given while it
// is still lit. Afterwards the process must be no bigger than it was after its first 100 clicks.

namespace testsupport {

/// How long a session is.
struct SessionLength {
    int clicks;
    int resets;
};
inline constexpr SessionLength fullSession{100'000, 1'000};
inline constexpr int warmUpClicks = 100;
// Room for the allocator's own bookkeeping; a leak of a few bytes per event is far above it.
inline constexpr long allowedGrowthKiB = 1024;

/// Whether this platform tells a process its resident memory (Linux's /proc, with glibc's
/// allocator to hand free pages back first).
#if defined(__GLIBC__)
inline constexpr bool residentMemoryReadable = true;
#else
inline constexpr bool residentMemoryReadable = false;
#endif

// Under AddressSanitizer freed blocks wait in a quarantine, so resident memory grows until the
// quarantine is full, leak or no leak; there LeakSanitizer does this check at exit instead.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool residentMemoryIsMeaningful = false;
#else
inline constexpr bool residentMemoryIsMeaningful = residentMemoryReadable;
#endif

/// How a run reaches the window: the three events, and what the host does between events.
struct SessionDriver {
    std::function<void()> click;
    std::function<void()> reset;
    std::function<void()> tick;
    std::function<bool()> flashLit;
};

/// What the run did, for the checks afterwards.
struct SessionResult {
    long residentAfterWarmUp = -1;
    long residentAtEnd = -1;
    int clicks = 0;
    int resets = 0;
    int ticks = 0;
    int resetsWhileLit = 0;
    int clicksSinceReset = 0;
    // Resident memory after each tenth of the run, to tell a steady climb from a one-off step.
    std::vector<long> residentAlongTheWay;
};

SessionResult runSession(const SessionDriver& drive, SessionLength length);

/// The resident memory along the run, in one line for the test's output.
std::string residentReport(const SessionResult& run);

// The output digits and the bit of the outputs each shows.
struct OutputDigit {
    int label;
    int bit;
};
// clang-format off
inline constexpr OutputDigit outputDigits[] = {
//   label  bit
    {8,     0},  // a
    {9,     1},  // b
    {10,    2},  // c
    {6,     3},  // d
};
// clang-format on

/// The caption of the output digit for `bit` after `clicksSinceReset` clicks.
std::string expectedOutputCaption(int clicksSinceReset, int bit);

} // namespace testsupport
