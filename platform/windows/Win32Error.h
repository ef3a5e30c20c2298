#pragma once
namespace platform {
// The errno value that stands for a Win32 error code, so that the layers above compare and word
// errors alike on every platform (ERROR_SHARING_VIOLATION and ERROR_LOCK_VIOLATION: EBUSY).
int ErrnoFromWin32(unsigned long Code) noexcept;
// Sets errno from GetLastError() and returns it.
int ErrnoFromLastError() noexcept;
// The Win32 code whose system text best words an errno value; 0 when there is none.
unsigned long Win32FromErrno(int Error) noexcept;
}  // namespace platform
