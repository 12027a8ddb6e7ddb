#pragma once

#include <windows.h>

#include <oleacc.h>

namespace windows {

/// One of the system's own libraries, never a file of that name beside the program (on a USB
/// stick); null where it cannot be loaded. It stays loaded: COM and its clients may call into it
/// until the program ends.
HMODULE systemLibrary(const wchar_t* name);

/// A function of `module` by its name, as the type it is known to have.
template <typename Function> Function lookUp(HMODULE module, const char* name) {
    // GetProcAddress gives every function as one type; this one is known to be `Function`.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

/// The few functions of COM (ole32, oleaut32) and of MSAA (oleacc) the program calls, all of them
/// only once an assistive technology asks.
struct ComFunctions {
    decltype(&CoCreateInstance) coCreateInstance;
    decltype(&CreateStdAccessibleObject) createStdAccessibleObject;
    decltype(&LresultFromObject) lresultFromObject;
    decltype(&SysAllocString) sysAllocString;
    decltype(&SysAllocStringLen) sysAllocStringLen;
    decltype(&SysFreeString) sysFreeString;
};

/// The functions, from the system's own libraries, loaded the first time they are asked for,
/// with COM started on this thread (for the life of the thread); null where one is missing.
/// Linked to the program, the three libraries would be loaded at every start: some milliseconds
/// of a start that, without an assistive technology, never uses them.
const ComFunctions* comFunctions();

} // namespace windows
