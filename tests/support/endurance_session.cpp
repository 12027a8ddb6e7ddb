#include "endurance_session.h"

#include <algorithm>
#include <random>

#if defined(__GLIBC__)
#include <fstream>
#include <limits>
#include <malloc.h>
#endif

namespace testsupport {

namespace {

/// VmRSS of this process in KiB, -1 if it cannot be read. Free heap pages are handed back
/// first, so that the figure follows the memory in use, not which free pages the allocator
/// happened to touch; a leaked block is in use and keeps its pages.
long residentKiB() {
#if defined(__GLIBC__)
    malloc_trim(0);
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kib = -1;
            status >> kib;
            return kib;
        }
        status.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
#endif
    return -1;
}

} // namespace

SessionResult runSession(const SessionDriver& drive, SessionLength length) {
    // The clicks after the first 100 and all resets in a shuffled order; the flash ends by a
    // tick 0 to 150 clicks after the reset that lit it, which is sometimes after the next reset.
    // Everything the run itself needs is allocated before the first measurement.
    std::vector<char> events(std::size_t(length.clicks - warmUpClicks), 'c');
    events.insert(events.end(), std::size_t(length.resets), 'r');
    std::mt19937 random(5201314);
    std::shuffle(events.begin(), events.end(), random);
    std::uniform_int_distribution<int> tickDelay(0, 150);
    SessionResult result;
    result.residentAlongTheWay.reserve(11);

    for (int i = 0; i < warmUpClicks; ++i)
        drive.click();
    result.clicks = warmUpClicks;
    result.clicksSinceReset = warmUpClicks;
    result.residentAfterWarmUp = residentKiB();

    int clicksUntilTick = -1;
    const std::size_t tenth = events.size() / 10;
    for (std::size_t n = 0; n < events.size(); ++n) {
        if (n % tenth == 0)
            result.residentAlongTheWay.push_back(residentKiB());
        const char event = events[n];
        if (event == 'r') {
            if (drive.flashLit())
                ++result.resetsWhileLit;
            drive.reset();
            ++result.resets;
            result.clicksSinceReset = 0;
            if (clicksUntilTick < 0)
                clicksUntilTick = tickDelay(random);
            continue;
        }
        drive.click();
        ++result.clicks;
        ++result.clicksSinceReset;
        if (clicksUntilTick >= 0 && clicksUntilTick-- == 0) {
            drive.tick();
            ++result.ticks;
        }
    }
    if (drive.flashLit()) {
        drive.tick();
        ++result.ticks;
    }
    result.residentAtEnd = residentKiB();
    return result;
}

std::string residentReport(const SessionResult& run) {
    if (!residentMemoryReadable)
        return "no resident memory reading on this platform";
    std::string along;
    for (long kib : run.residentAlongTheWay)
        along += (along.empty() ? "" : " ") + std::to_string(kib);
    return "resident memory after " + std::to_string(warmUpClicks) +
           " clicks: " + std::to_string(run.residentAfterWarmUp) + " KiB; after " +
           std::to_string(run.clicks) + " clicks and " + std::to_string(run.resets) +
           " resets: " + std::to_string(run.residentAtEnd) + " KiB (along the way: " + along + ")";
}

std::string expectedOutputCaption(int clicksSinceReset, int bit) {
    const int outputs = (clicksSinceReset / 2) % 16;
    return std::to_string((outputs >> bit) & 1);
}

} // namespace testsupport
