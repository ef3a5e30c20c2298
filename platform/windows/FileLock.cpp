#include "platform/FileLock.h"

#include "platform/windows/Win32Error.h"
#include "platform/windows/Win32Handle.h"

namespace platform {

// LockFileEx on every byte there may ever be; ERROR_LOCK_VIOLATION is EBUSY.
int LockFile(int Handle, LockKind Kind) {
  OVERLAPPED FromStart{};
  const DWORD Flags = LOCKFILE_FAIL_IMMEDIATELY | (Kind == LockKind::Exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
  return LockFileEx(HandleOf(Handle), Flags, 0, MAXDWORD, MAXDWORD, &FromStart) ? 0 : ErrnoFromLastError();
}

}  // namespace platform
