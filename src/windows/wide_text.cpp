/*
 * Converts UTF-8 to UTF-16 in two passes, the first measuring and the second filling a string of
 * that length.
 */
#include "wide_text.h"

#include <windows.h>

namespace windows {

std::wstring wide(std::string_view utf8) {
    // MultiByteToWideChar fails for a length of 0.
    if (utf8.empty())
        return {};
    const int size = int(utf8.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring text(std::size_t(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, text.data(), length);
    return text;
}

} // namespace windows
