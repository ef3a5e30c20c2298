#pragma once
#include <windows.h>

#include <string_view>

namespace platform {

// Writes all bytes to the handle, going on after partial writes; false when the system stops
// writing (errno tells why).
bool WriteAllToHandle(HANDLE Handle, std::string_view Bytes) noexcept;

}  // namespace platform
