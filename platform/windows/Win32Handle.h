#pragma once
#include <windows.h>

#include <cstdint>

namespace platform {

// The interfaces pass CRT descriptors; on Windows each owns the Win32 handle behind it.

// A binary-mode descriptor that owns Handle and closes it with _close; -1 (errno set, Handle
// closed) when the C runtime has no descriptor left.
int DescriptorOf(HANDLE Handle) noexcept;
// The handle behind a descriptor; INVALID_HANDLE_VALUE for none.
HANDLE HandleOf(int Descriptor) noexcept;
// The bytes of Left that one ReadFile or WriteFile call is given (a DWORD counts them).
DWORD TransferSize(std::int64_t Left) noexcept;

}  // namespace platform
