#include "announcer.h"

#include <oleacc.h>
// Not uiautomation.h: mingw-w64's uiautomationcoreapi.h, which it includes, is no C++ (one of
// its parameters is named "new"). Its few values used here are below.
#include <uiautomationclient.h>
#include <uiautomationcore.h>

#include <new>

namespace windows {

namespace {

// What Windows 10 1709's uiautomationcore.h defines and mingw-w64's does not yet: the
// notification's kind and processing, and the Image control type.
constexpr int notificationActionCompleted = 2;
constexpr int notificationImportantMostRecent = 1;
constexpr int imageControlType = 50006;
// From uiautomationcoreapi.h: UI Automation's object id in WM_GETOBJECT, and the answer of an
// element that is gone.
constexpr LONG rootObjectId = -25;
constexpr HRESULT elementNotAvailable = HRESULT(0x80040201);

// A non-localised name for what the notification is about: the state a press made.
constexpr const wchar_t* activityId = L"CounterState";

using RaiseNotification = HRESULT(WINAPI*)(IRawElementProviderSimple*, int kind, int processing,
                                           BSTR text, BSTR activity);
using HostProviderFromHwnd = HRESULT(WINAPI*)(HWND, IRawElementProviderSimple**);
using ReturnRawElementProvider = LRESULT(WINAPI*)(HWND, WPARAM, LPARAM, IRawElementProviderSimple*);

template <typename Function> Function lookUp(HMODULE module, const char* name) {
    // GetProcAddress gives every function as one type; this one is known to be `Function`.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

BSTR copy(const std::wstring& text) {
    return SysAllocStringLen(text.data(), UINT(text.size()));
}

} // namespace

struct Announcer::Automation {
    RaiseNotification raiseNotification;
    HostProviderFromHwnd hostProviderFromHwnd;
    ReturnRawElementProvider returnRawElementProvider;
};

/// The drawing to UI Automation: its name, description and type, the same as its MSAA object's;
/// everything else (where it is, its window) is its window's, from the host provider.
class DrawingProvider : public IRawElementProviderSimple {
public:
    DrawingProvider(HWND drawing, const AccessibleTexts& texts, HostProviderFromHwnd host)
        : m_drawing(drawing)
        , m_texts(&texts)
        , m_host(host) {}

    /// The drawing's window is gone: UI Automation may still hold the provider, which from now
    /// on answers that its element is no longer there.
    void disconnect() {
        m_drawing = nullptr;
        m_texts = nullptr;
    }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (!object)
            return E_POINTER;
        if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IRawElementProviderSimple)) {
            *object = static_cast<IRawElementProviderSimple*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&m_references); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&m_references);
        if (left == 0)
            delete this;
        return ULONG(left);
    }

    // IRawElementProviderSimple
    HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions* options) override {
        if (!options)
            return E_POINTER;
        *options = ProviderOptions_ServerSideProvider;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID, IUnknown** pattern) override {
        if (!pattern)
            return E_POINTER;
        *pattern = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID property, VARIANT* value) override {
        if (!value)
            return E_POINTER;
        VariantInit(value);
        if (!m_texts)
            return elementNotAvailable;
        switch (property) {
        case UIA_NamePropertyId:
            return text(m_texts->name, value);
        case UIA_HelpTextPropertyId:
            return text(m_texts->description, value);
        case UIA_ControlTypePropertyId:
            if (m_texts->role == ROLE_SYSTEM_GRAPHIC) {
                value->vt = VT_I4;
                value->lVal = imageControlType;
            }
            return S_OK;
        default:
            // VT_EMPTY: UI Automation takes the host provider's value or its default.
            return S_OK;
        }
    }
    HRESULT STDMETHODCALLTYPE
    get_HostRawElementProvider(IRawElementProviderSimple** host) override {
        if (!host)
            return E_POINTER;
        *host = nullptr;
        if (!m_drawing)
            return elementNotAvailable;
        return m_host(m_drawing, host);
    }

private:
    virtual ~DrawingProvider() = default;

    static HRESULT text(const std::wstring& from, VARIANT* to) {
        if (from.empty())
            return S_OK;
        to->bstrVal = copy(from);
        if (!to->bstrVal)
            return E_OUTOFMEMORY;
        to->vt = VT_BSTR;
        return S_OK;
    }

    HWND m_drawing;
    const AccessibleTexts* m_texts;
    HostProviderFromHwnd m_host;
    LONG m_references = 1;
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
    // The system's own DLL only, never one of that name beside the program (on a USB stick).
    // It stays loaded: UI Automation's threads may run in it until the program ends.
    HMODULE module = LoadLibraryExW(L"uiautomationcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!module)
        return nullptr;
    static Automation found;
    found.raiseNotification = lookUp<RaiseNotification>(module, "UiaRaiseNotificationEvent");
    found.hostProviderFromHwnd = lookUp<HostProviderFromHwnd>(module, "UiaHostProviderFromHwnd");
    found.returnRawElementProvider =
        lookUp<ReturnRawElementProvider>(module, "UiaReturnRawElementProvider");
    if (!found.raiseNotification || !found.hostProviderFromHwnd || !found.returnRawElementProvider)
        return nullptr;
    useCom();
    m_provider = new (std::nothrow) DrawingProvider(m_drawing, m_texts, found.hostProviderFromHwnd);
    if (!m_provider)
        return nullptr;
    m_automation = &found;
    return m_automation;
}

void Announcer::announce() {
    if (const Automation* uia = automation()) {
        BSTR text = copy(m_texts.description);
        BSTR activity = SysAllocString(activityId);
        const HRESULT raised =
            text && activity
                ? uia->raiseNotification(m_provider, notificationActionCompleted,
                                         notificationImportantMostRecent, text, activity)
                : E_OUTOFMEMORY;
        SysFreeString(text);
        SysFreeString(activity);
        if (SUCCEEDED(raised))
            return;
    }
    // No notification, or none could be raised: the press is still read out, as a live region.
    announceLiveRegion(m_drawing);
}

LRESULT Announcer::answerGetObject(WPARAM wParam, LPARAM lParam) {
    const Automation* uia = automation();
    if (uia && LONG(lParam) == rootObjectId) {
        // UI Automation asks for the provider whose notifications it is to hand on. The MSAA
        // object (OBJID_CLIENT) stays ours, so the provider is not asked for it.
        m_providerReturned = true;
        return uia->returnRawElementProvider(m_drawing, wParam, lParam, m_provider);
    }
    // Marked when an assistive technology first asks: the service is a COM object whose
    // loading costs the start of every run without one. A drawing whose presses are
    // notifications is no live region.
    if (!uia && !m_markedLiveRegion) {
        m_markedLiveRegion = true;
        markLiveRegion(m_drawing);
    }
    return windows::answerGetObject(m_drawing, wParam, lParam, m_texts);
}

} // namespace windows
