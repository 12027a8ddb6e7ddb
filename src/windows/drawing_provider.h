#pragma once

#include "accessible_control.h"

#include <windows.h>

// Not uiautomation.h: mingw-w64's uiautomationcoreapi.h, which it includes, is no C++ (one of
// its parameters is named "new"). The few of its values used here are written out where used.
#include <uiautomationcore.h>

namespace windows {

/// UiaHostProviderFromHwnd, as the system's UI Automation gives it.
using HostProviderFromHwnd = HRESULT(WINAPI*)(HWND, IRawElementProviderSimple**);

/// The drawing to UI Automation: its name, description and type, the same as its MSAA object's;
/// everything else (where it is, its window) is its window's, from the host provider.
class DrawingProvider : public IRawElementProviderSimple {
public:
    /// For `drawing` with the accessible texts `texts`, which outlive it or its `disconnect`;
    /// `host` gives the window's host provider. It starts with one reference, its maker's.
    DrawingProvider(HWND drawing, const AccessibleTexts& texts, HostProviderFromHwnd host);

    /// The drawing's window is gone: UI Automation may still hold the provider, which from now
    /// on answers that its element is no longer there.
    void disconnect();

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IRawElementProviderSimple
    HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions* options) override;
    HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID, IUnknown** pattern) override;
    HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID property, VARIANT* value) override;
    HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(IRawElementProviderSimple** host) override;

private:
    virtual ~DrawingProvider() = default;

    HWND m_drawing;
    const AccessibleTexts* m_texts;
    HostProviderFromHwnd m_host;
    LONG m_references = 1;
};

} // namespace windows
