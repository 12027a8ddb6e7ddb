#pragma once

#include <windows.h>

#include <string>

namespace windows {

/// What a screen reader is told of one control beyond what Windows knows of it: its name, its
/// description and, for the drawing, its role.
struct AccessibleTexts {
    std::wstring name;
    std::wstring description;
    /// A ROLE_SYSTEM_ value, or 0 for the control's own.
    long role = 0;
};

/// Answers WM_GETOBJECT for `control`: Windows' own accessible object for it, with the name,
/// description and role from `texts`, which live as long as the control does.
LRESULT answerGetObject(HWND control, WPARAM wParam, LPARAM lParam, const AccessibleTexts& texts);

/// Tells a screen reader that the drawing's state is to be read out now: a live region's change.
void announceLiveRegion(HWND drawing);

/// Marks `drawing` as a polite live region for UI Automation, where the system has the service.
void markLiveRegion(HWND drawing);

} // namespace windows
