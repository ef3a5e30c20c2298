#pragma once
#include <windows.h>

#include <string_view>

#include "platform/IoResult.h"

namespace platform {

// Writes all bytes to the handle, going on after partial writes: the bytes written and, when the
// system stopped writing, the error.
TIoResult WriteAllToHandle(HANDLE Handle, std::string_view Bytes) noexcept;

}  // namespace platform
