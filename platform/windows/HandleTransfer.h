#pragma once
#include <windows.h>

#include <cstdint>

#include "platform/IoResult.h"

namespace platform {

// ReadOnce and WriteOnce (Transfer.h) on a Win32 handle that no descriptor owns, such as a
// standard stream's.
TIoResult ReadOnce(HANDLE Handle, void* Buffer, std::int64_t Count, std::int64_t Offset);
TIoResult WriteOnce(HANDLE Handle, const void* Buffer, std::int64_t Count, std::int64_t Offset);

}  // namespace platform
