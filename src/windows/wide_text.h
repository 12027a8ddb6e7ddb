#pragma once

#include <string>
#include <string_view>

namespace windows {

/// The UTF-16 text Windows' wide functions take, from the core's UTF-8.
std::wstring wide(std::string_view utf8);

} // namespace windows
