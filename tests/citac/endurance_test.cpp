// A long session of the handlers alone, with the host's take of the changed region after every
// event (endurance_session.h): the window still counts, and memory stays flat. The same session
// in the Qt host's window is tests/qt/endurance_test.cpp.

#include "endurance_session.h"
#include "fake_timer_backend.h"
#include "fixed_text_measure.h"
#include "tform1_test_access.h"

#include "citac/tform1.h"

#include <doctest.h>

#include <cstdio>

using testsupport::fullSession;

TEST_CASE("handlersOnly") {
    testsupport::FakeTimerBackend timers;
    citac::TForm1 form(testsupport::fixedTextMeasure, timers);
    // The host takes the changed region after every event; so does this run.
    auto settle = [&form] { (void)form.elements().takeDirty(); };
    const testsupport::SessionDriver drive{
        [&] {
            form.BitBtn1.click();
            settle();
        },
        [&] {
            form.Button1.click();
            settle();
        },
        [&] {
            timers.tick();
            settle();
        },
        [&] { return form.Timer1.enabled(); },
    };
    const testsupport::SessionResult run = testsupport::runSession(drive, fullSession);
    CHECK(!timers.running());

    CHECK(run.clicks == fullSession.clicks);
    CHECK(run.resets == fullSession.resets);
    // Both ways a flash can end were taken many times.
    CHECK_MESSAGE(run.resetsWhileLit > fullSession.resets / 20, run.resetsWhileLit);
    CHECK_MESSAGE(run.ticks > fullSession.resets * 3 / 10, run.ticks);

    // The window still counts: the state of the clicks since the last reset, flash dark.
    const model::ElementModel& elements = form.elements();
    CHECK(citac::TForm1TestAccess::state(form).PulseCount == run.clicksSinceReset / 2);
    CHECK(elements.label(11).caption() == std::to_string(run.clicksSinceReset / 2));
    for (const testsupport::OutputDigit& digit : testsupport::outputDigits)
        CHECK(elements.label(digit.label).caption() ==
              testsupport::expectedOutputCaption(run.clicksSinceReset, digit.bit));
    CHECK(elements.image(21).isVisible() == (run.clicksSinceReset % 2 == 1));
    CHECK(!elements.image(287).isVisible());

    std::printf("%s\n", testsupport::residentReport(run).c_str());
    if (!testsupport::residentMemoryReadable)
        return;
    CHECK(run.residentAfterWarmUp > 0);
    CHECK(run.residentAtEnd > 0);
    if (!testsupport::residentMemoryIsMeaningful) {
        std::printf("not comparing resident memory under AddressSanitizer: LeakSanitizer checks\n");
        return;
    }
    const long growth = run.residentAtEnd - run.residentAfterWarmUp;
    CHECK_MESSAGE(growth <= testsupport::allowedGrowthKiB, "grew by " << growth << " KiB");
}
