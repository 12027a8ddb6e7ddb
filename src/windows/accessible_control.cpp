#include "accessible_control.h"

#include "com_functions.h"

#include <oleacc.h>

#include <new>

namespace windows {

namespace {

// The UI Automation property a live region is marked with (UIAutomationClient.h, which
// mingw-w64 does not ship) and its value Polite.
constexpr GUID liveSettingProperty = {
    0xc12bcd8e, 0x2a8e, 0x4950, {0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb}
};
constexpr long livePolite = 1;

/// Windows' standard accessible object of a control, with our own name, description and role;
/// everything else is the standard object's.
class AccessibleControl : public IAccessible {
public:
    AccessibleControl(IAccessible* standard, const AccessibleTexts& texts)
        : m_standard(standard)
        , m_texts(texts) {}

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (!object)
            return E_POINTER;
        if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDispatch) ||
            IsEqualIID(id, IID_IAccessible)) {
            *object = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        return m_standard->QueryInterface(id, object);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&m_references); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&m_references);
        if (left == 0) {
            m_standard->Release();
            delete this;
        }
        return ULONG(left);
    }

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        return m_standard->GetTypeInfoCount(count);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
        return m_standard->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID id, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override {
        return m_standard->GetIDsOfNames(id, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID id, LCID locale, WORD flags,
                                     DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                                     UINT* argumentError) override {
        return m_standard->Invoke(member, id, locale, flags, parameters, result, exception,
                                  argumentError);
    }

    // IAccessible: the texts and the role are ours, for the control itself.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (!isSelf(child) || m_texts.name.empty())
            return m_standard->get_accName(child, name);
        return text(m_texts.name, name);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        if (!isSelf(child) || m_texts.description.empty())
            return m_standard->get_accDescription(child, description);
        return text(m_texts.description, description);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (!isSelf(child) || m_texts.role == 0)
            return m_standard->get_accRole(child, role);
        if (!role)
            return E_POINTER;
        role->vt = VT_I4;
        role->lVal = m_texts.role;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        return m_standard->get_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        return m_standard->get_accChildCount(count);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** dispatch) override {
        return m_standard->get_accChild(child, dispatch);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return m_standard->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        return m_standard->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        return m_standard->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
        return m_standard->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        return m_standard->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
        return m_standard->get_accFocus(child);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
        return m_standard->get_accSelection(children);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return m_standard->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
        return m_standard->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT child) override {
        return m_standard->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        return m_standard->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override {
        return m_standard->accHitTest(x, y, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        return m_standard->accDoDefaultAction(child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
        return m_standard->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return m_standard->put_accValue(child, value);
    }

private:
    virtual ~AccessibleControl() = default;

    static bool isSelf(const VARIANT& child) {
        return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
    }
    static HRESULT text(const std::wstring& from, BSTR* to) {
        if (!to)
            return E_POINTER;
        // The object exists, so the functions were loaded.
        *to = comFunctions()->sysAllocStringLen(from.data(), UINT(from.size()));
        return *to ? S_OK : E_OUTOFMEMORY;
    }

    IAccessible* m_standard;
    const AccessibleTexts& m_texts;
    LONG m_references = 1;
};

} // namespace

LRESULT answerGetObject(HWND control, WPARAM wParam, LPARAM lParam, const AccessibleTexts& texts) {
    if (LONG(lParam) != OBJID_CLIENT)
        return DefWindowProcW(control, WM_GETOBJECT, wParam, lParam);
    const ComFunctions* com = comFunctions();
    IAccessible* standard = nullptr;
    if (!com || FAILED(com->createStdAccessibleObject(control, OBJID_CLIENT, IID_IAccessible,
                                                      reinterpret_cast<void**>(&standard))))
        return DefWindowProcW(control, WM_GETOBJECT, wParam, lParam);
    auto* accessible = new (std::nothrow) AccessibleControl(standard, texts);
    if (!accessible) {
        standard->Release();
        return DefWindowProcW(control, WM_GETOBJECT, wParam, lParam);
    }
    const LRESULT result = com->lresultFromObject(IID_IAccessible, wParam, accessible);
    accessible->Release();
    return result;
}

void announceLiveRegion(HWND drawing) {
    NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, drawing, OBJID_CLIENT, CHILDID_SELF);
}

void markLiveRegion(HWND drawing) {
    const ComFunctions* com = comFunctions();
    IAccPropServices* services = nullptr;
    if (!com ||
        FAILED(com->coCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                     IID_IAccPropServices, reinterpret_cast<void**>(&services))))
        return;
    VARIANT polite;
    polite.vt = VT_I4;
    polite.lVal = livePolite;
    services->SetHwndProp(drawing, DWORD(OBJID_CLIENT), CHILDID_SELF, liveSettingProperty, polite);
    services->Release();
}

} // namespace windows
