#include "announcer.h"

#include "com_functions.h"
#include "drawing_provider.h"

#include <new>

namespace windows {

namespace {

// What Windows 10 1709's uiautomationcore.h defines and mingw-w64's does not yet: the
// notification's kind and processing.
constexpr int notificationActionCompleted = 2;
constexpr int notificationImportantMostRecent = 1;
// From uiautomationcoreapi.h: UI Automation's object id in WM_GETOBJECT.
constexpr LONG rootObjectId = -25;

// A non-localised name for what the notification is about: the state a press made.
constexpr const wchar_t* activityId = L"CounterState";

using RaiseNotification = HRESULT(WINAPI*)(IRawElementProviderSimple*, int kind, int processing,
                                           BSTR text, BSTR activity);
using ReturnRawElementProvider = LRESULT(WINAPI*)(HWND, WPARAM, LPARAM, IRawElementProviderSimple*);

} // namespace

struct Announcer::Automation {
    RaiseNotification raiseNotification;
    HostProviderFromHwnd hostProviderFromHwnd;
    ReturnRawElementProvider returnRawElementProvider;
};

Announcer::Announcer(HWND drawing, const AccessibleTexts& texts)
    : m_drawing(drawing)
    , m_texts(texts) {}

Announcer::~Announcer() {
    if (!m_provider)
        return;
    m_provider->disconnect();
    // UI Automation may keep what the window's providers raised; it can let go of it now.
    if (m_providerReturned)
        m_automation->returnRawElementProvider(m_drawing, 0, 0, nullptr);
    m_provider->Release();
}

const Announcer::Automation* Announcer::automation() {
    if (m_lookedUp)
        return m_automation;
    m_lookedUp = true;
    HMODULE module = systemLibrary(L"uiautomationcore.dll");
    if (!module)
        return nullptr;
    static Automation found;
    found.raiseNotification = lookUp<RaiseNotification>(module, "UiaRaiseNotificationEvent");
    found.hostProviderFromHwnd = lookUp<HostProviderFromHwnd>(module, "UiaHostProviderFromHwnd");
    found.returnRawElementProvider =
        lookUp<ReturnRawElementProvider>(module, "UiaReturnRawElementProvider");
    if (!found.raiseNotification || !found.hostProviderFromHwnd || !found.returnRawElementProvider)
        return nullptr;
    if (!comFunctions())
        return nullptr;
    m_provider = new (std::nothrow) DrawingProvider(m_drawing, m_texts, found.hostProviderFromHwnd);
    if (!m_provider)
        return nullptr;
    m_automation = &found;
    return m_automation;
}

void Announcer::announce() {
    if (const Automation* uia = automation()) {
        const ComFunctions& com = *comFunctions();
        BSTR text =
            com.sysAllocStringLen(m_texts.description.data(), UINT(m_texts.description.size()));
        BSTR activity = com.sysAllocString(activityId);
        const HRESULT raised =
            text && activity
                ? uia->raiseNotification(m_provider, notificationActionCompleted,
                                         notificationImportantMostRecent, text, activity)
                : E_OUTOFMEMORY;
        com.sysFreeString(text);
        com.sysFreeString(activity);
        if (SUCCEEDED(raised))
            return;
        // The drawing was no live region while notifications were to carry its presses.
        markLiveRegionOnce();
    }
    // No notification, or none could be raised: the press is still read out, as a live region.
    announceLiveRegion(m_drawing);
}

LRESULT Announcer::answerGetObject(WPARAM wParam, LPARAM lParam) {
    const Automation* uia = automation();
    if (uia && LONG(lParam) == rootObjectId) {
        // UI Automation asks for the drawing's provider, as it does to hand the provider's
        // notifications on to its clients. The MSAA object (OBJID_CLIENT) stays ours, so
        // UiaReturnRawElementProvider is not asked for it, which would make one from the provider.
        m_providerReturned = true;
        return uia->returnRawElementProvider(m_drawing, wParam, lParam, m_provider);
    }
    // Marked when an assistive technology first asks: the service is a COM object whose
    // loading costs the start of every run without one. A drawing whose presses are
    // notifications is no live region.
    if (!uia)
        markLiveRegionOnce();
    return windows::answerGetObject(m_drawing, wParam, lParam, m_texts);
}

void Announcer::markLiveRegionOnce() {
    if (m_markedLiveRegion)
        return;
    m_markedLiveRegion = true;
    markLiveRegion(m_drawing);
}

} // namespace windows
