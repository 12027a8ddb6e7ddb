#pragma once

#include "accessible_control.h"

#include <windows.h>

namespace windows {

class DrawingProvider;

/// Tells a screen reader the drawing's state after each press, once: as a UI Automation
/// notification where the system's UI Automation has one (Windows 10 1709 and later), else as a
/// live region's change on the drawing, never both: a screen reader that hears both would read
/// the state twice. The system's UI Automation is looked up the first time it is needed (a press
/// or an assistive technology's first question), so the start does not wait for it.
class Announcer {
public:
    /// For `drawing`, whose accessible texts are `texts`, which outlive the announcer; the
    /// drawing's window may end before it.
    Announcer(HWND drawing, const AccessibleTexts& texts);
    Announcer(const Announcer&) = delete;
    Announcer& operator=(const Announcer&) = delete;
    ~Announcer();

    /// Reads out the drawing's state, its accessible description.
    void announce();

    /// Answers WM_GETOBJECT for the drawing: UI Automation's own request with the drawing's
    /// provider where notifications go through it, everything else with the drawing's MSAA
    /// object as `answerGetObject` does.
    LRESULT answerGetObject(WPARAM wParam, LPARAM lParam);

private:
    struct Automation;
    /// The system's UI Automation where it has notifications, else null; looked up once.
    const Automation* automation();
    /// Makes the drawing a live region, the first time only.
    void markLiveRegionOnce();

    HWND m_drawing;
    const AccessibleTexts& m_texts;
    bool m_lookedUp = false;
    const Automation* m_automation = nullptr;
    DrawingProvider* m_provider = nullptr;
    bool m_providerReturned = false;
    bool m_markedLiveRegion = false;
};

} // namespace windows
