// Stands in for the system's uiautomationcore.dll where Windows 10 1709 and later have a UI
// Automation notification, which Wine's has not: it exports the functions the program looks up
// and writes each call into the file that NOTIFICATION_LOG names, one line a call, fields
// separated by tabs:
//   notification KIND PROCESSING HOST ACTIVITY TEXT   (HOST: the window of the provider's host)
//   provider HWND HOST NAME HELPTEXT CONTROLTYPE      (a provider returned for WM_GETOBJECT)
//   released HWND                                     (the window's providers may go)
// Windows are written as hexadecimal numbers.
#include <windows.h>

#include <oleauto.h>
#include <uiautomationclient.h>
#include <uiautomationcore.h>

#include <cstdio>
#include <string>

namespace {

std::string utf8(const wchar_t* text, std::size_t size) {
    if (size == 0)
        return {};
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, text, int(size), nullptr, 0, nullptr, nullptr);
    std::string bytes(std::size_t(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, int(size), bytes.data(), length, nullptr, nullptr);
    return bytes;
}

std::string utf8(BSTR text) {
    return text ? utf8(text, SysStringLen(text)) : std::string("(null)");
}

std::string hex(const void* window) {
    char text[32];
    std::snprintf(text, sizeof text, "%llx",
                  static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(window)));
    return text;
}

void record(const std::string& line) {
    wchar_t path[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(L"NOTIFICATION_LOG", path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return;
    HANDLE file = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    const std::string whole = line + "\n";
    DWORD written = 0;
    WriteFile(file, whole.data(), DWORD(whole.size()), &written, nullptr);
    CloseHandle(file);
}

/// What the system's host provider of a window answers here: the window it stands for.
class HostProvider : public IRawElementProviderSimple {
public:
    explicit HostProvider(HWND window)
        : m_window(window) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IRawElementProviderSimple)) {
            *object = static_cast<IRawElementProviderSimple*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions* options) override {
        *options = ProviderOptions_ClientSideProvider;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID, IUnknown** pattern) override {
        *pattern = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID property, VARIANT* value) override {
        VariantInit(value);
        if (property == UIA_NativeWindowHandlePropertyId) {
            value->vt = VT_I4;
            value->lVal = LONG(reinterpret_cast<LONG_PTR>(m_window));
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE
    get_HostRawElementProvider(IRawElementProviderSimple** host) override {
        *host = nullptr;
        return S_OK;
    }

private:
    virtual ~HostProvider() = default;
    HWND m_window;
    ULONG m_references = 1;
};

/// The window of `provider`'s host, or "none" where it gives no host or not one of ours.
std::string hostOf(IRawElementProviderSimple* provider) {
    IRawElementProviderSimple* host = nullptr;
    if (FAILED(provider->get_HostRawElementProvider(&host)) || !host)
        return "none";
    VARIANT window;
    std::string found = "none";
    if (SUCCEEDED(host->GetPropertyValue(UIA_NativeWindowHandlePropertyId, &window)) &&
        window.vt == VT_I4)
        found = hex(reinterpret_cast<void*>(LONG_PTR(window.lVal)));
    VariantClear(&window);
    host->Release();
    return found;
}

std::string property(IRawElementProviderSimple* provider, PROPERTYID id) {
    VARIANT value;
    if (FAILED(provider->GetPropertyValue(id, &value)))
        return "(failed)";
    std::string text = "(empty)";
    if (value.vt == VT_BSTR)
        text = utf8(value.bstrVal);
    else if (value.vt == VT_I4)
        text = std::to_string(value.lVal);
    VariantClear(&value);
    return text;
}

} // namespace

extern "C" {

__declspec(dllexport) HRESULT WINAPI
    UiaHostProviderFromHwnd(HWND window, IRawElementProviderSimple** host) {
    if (!host)
        return E_INVALIDARG;
    *host = new HostProvider(window);
    return S_OK;
}

__declspec(dllexport) LRESULT WINAPI
    UiaReturnRawElementProvider(HWND window, WPARAM, LPARAM, IRawElementProviderSimple* provider) {
    if (!provider) {
        record("released\t" + hex(window));
        return 0;
    }
    record("provider\t" + hex(window) + "\t" + hostOf(provider) + "\t" +
           property(provider, UIA_NamePropertyId) + "\t" +
           property(provider, UIA_HelpTextPropertyId) + "\t" +
           property(provider, UIA_ControlTypePropertyId));
    return 1;
}

__declspec(dllexport) HRESULT WINAPI
    UiaRaiseNotificationEvent(IRawElementProviderSimple* provider, int kind, int processing,
                              BSTR text, BSTR activity) {
    if (!provider)
        return E_INVALIDARG;
    record("notification\t" + std::to_string(kind) + "\t" + std::to_string(processing) + "\t" +
           hostOf(provider) + "\t" + utf8(activity) + "\t" + utf8(text));
    // A system whose UI Automation takes the call and cannot deliver it.
    if (GetEnvironmentVariableW(L"NOTIFICATION_FAILS", nullptr, 0) != 0)
        return E_FAIL;
    return S_OK;
}

} // extern "C"
