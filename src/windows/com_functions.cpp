#include "com_functions.h"

namespace windows {

namespace {

bool load(ComFunctions& to) {
    HMODULE ole = systemLibrary(L"ole32.dll");
    HMODULE automation = systemLibrary(L"oleaut32.dll");
    HMODULE accessibility = systemLibrary(L"oleacc.dll");
    if (!ole || !automation || !accessibility)
        return false;
    const auto initialise = lookUp<decltype(&CoInitializeEx)>(ole, "CoInitializeEx");
    to.coCreateInstance = lookUp<decltype(&CoCreateInstance)>(ole, "CoCreateInstance");
    to.createStdAccessibleObject =
        lookUp<decltype(&CreateStdAccessibleObject)>(accessibility, "CreateStdAccessibleObject");
    to.lresultFromObject = lookUp<decltype(&LresultFromObject)>(accessibility, "LresultFromObject");
    to.sysAllocString = lookUp<decltype(&SysAllocString)>(automation, "SysAllocString");
    to.sysAllocStringLen = lookUp<decltype(&SysAllocStringLen)>(automation, "SysAllocStringLen");
    to.sysFreeString = lookUp<decltype(&SysFreeString)>(automation, "SysFreeString");
    if (!initialise || !to.coCreateInstance || !to.createStdAccessibleObject ||
        !to.lresultFromObject || !to.sysAllocString || !to.sysAllocStringLen || !to.sysFreeString)
        return false;
    // S_FALSE (started before) and RPC_E_CHANGED_MODE (another model) leave COM usable.
    initialise(nullptr, COINIT_APARTMENTTHREADED);
    return true;
}

} // namespace

HMODULE systemLibrary(const wchar_t* name) {
    return LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}

const ComFunctions* comFunctions() {
    static ComFunctions functions;
    static const bool loaded = load(functions);
    return loaded ? &functions : nullptr;
}

} // namespace windows
