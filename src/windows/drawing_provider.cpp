#include "drawing_provider.h"

#include "com_functions.h"

#include <oleacc.h>
#include <uiautomationclient.h>

namespace windows {

namespace {

// The Image control type (UIA_ImageControlTypeId), which mingw-w64's headers do not define.
constexpr int imageControlType = 50006;
// UIA_E_ELEMENTNOTAVAILABLE (uiautomationcoreapi.h): the answer of an element that is gone.
constexpr HRESULT elementNotAvailable = HRESULT(0x80040201);

HRESULT text(const std::wstring& from, VARIANT* to) {
    if (from.empty())
        return S_OK;
    // The provider is made only once the functions are loaded.
    to->bstrVal = comFunctions()->sysAllocStringLen(from.data(), UINT(from.size()));
    if (!to->bstrVal)
        return E_OUTOFMEMORY;
    to->vt = VT_BSTR;
    return S_OK;
}

} // namespace

DrawingProvider::DrawingProvider(HWND drawing, const AccessibleTexts& texts,
                                 HostProviderFromHwnd host)
    : m_drawing(drawing)
    , m_texts(&texts)
    , m_host(host) {}

void DrawingProvider::disconnect() {
    m_drawing = nullptr;
    m_texts = nullptr;
}

HRESULT DrawingProvider::QueryInterface(REFIID id, void** object) {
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

ULONG DrawingProvider::AddRef() {
    return InterlockedIncrement(&m_references);
}

ULONG DrawingProvider::Release() {
    const LONG left = InterlockedDecrement(&m_references);
    if (left == 0)
        delete this;
    return ULONG(left);
}

HRESULT DrawingProvider::get_ProviderOptions(ProviderOptions* options) {
    if (!options)
        return E_POINTER;
    *options = ProviderOptions_ServerSideProvider;
    return S_OK;
}

HRESULT DrawingProvider::GetPatternProvider(PATTERNID, IUnknown** pattern) {
    if (!pattern)
        return E_POINTER;
    *pattern = nullptr;
    return S_OK;
}

HRESULT DrawingProvider::GetPropertyValue(PROPERTYID property, VARIANT* value) {
    if (!value)
        return E_POINTER;
    value->vt = VT_EMPTY;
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

HRESULT DrawingProvider::get_HostRawElementProvider(IRawElementProviderSimple** host) {
    if (!host)
        return E_POINTER;
    *host = nullptr;
    if (!m_drawing)
        return elementNotAvailable;
    return m_host(m_drawing, host);
}

} // namespace windows
