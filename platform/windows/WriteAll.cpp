/*
 * Writes a whole byte string to a descriptor: it looks up the handle, then calls WriteFile until
 * nothing is left, and leaves the reason for a failure in errno.
 */
#include "platform/WriteAll.h"

#include <cerrno>

#include "platform/windows/Win32Error.h"
#include "platform/windows/Win32Handle.h"
#include "platform/windows/WriteAllToHandle.h"

namespace platform {

bool WriteAllToHandle(HANDLE Handle, std::string_view Bytes) noexcept {
  while (!Bytes.empty()) {
    DWORD Written = 0;
    if (!WriteFile(Handle, Bytes.data(), TransferSize(static_cast<std::int64_t>(Bytes.size())), &Written, nullptr)) {
      ErrnoFromLastError();
      return false;
    }
    // A call that succeeds without writing would repeat forever, so it counts as a full disk.
    if (Written == 0) {
      errno = ENOSPC;
      return false;
    }
    Bytes.remove_prefix(Written);
  }
  return true;
}

bool WriteAll(int Handle, std::string_view Bytes) {
  const HANDLE File = HandleOf(Handle);
  if (File == INVALID_HANDLE_VALUE) {
    errno = EBADF;
    return false;
  }
  return WriteAllToHandle(File, Bytes);
}

}  // namespace platform
