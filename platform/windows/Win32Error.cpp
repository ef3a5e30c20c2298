/*
 * Translates between Win32 error codes and errno values through one table that is searched from
 * the top in both directions. Several codes share an errno value, so the way back is not an exact
 * inverse: ERROR_PATH_NOT_FOUND becomes ENOENT, but ENOENT becomes ERROR_FILE_NOT_FOUND. The order
 * of the rows matters for the way back alone.
 */
#include "platform/windows/Win32Error.h"

#include <windows.h>

#include <cerrno>
#include <iterator>

namespace platform {
namespace {

struct TErrorPair {
  DWORD Code;
  int Error;
};

// The first pair of an errno value is the code that words it back.
constexpr TErrorPair Pairs[] = {
    {ERROR_FILE_NOT_FOUND, ENOENT},
    {ERROR_MOD_NOT_FOUND, ENOENT},
    {ERROR_PROC_NOT_FOUND, ENOENT},
    {ERROR_PATH_NOT_FOUND, ENOENT},
    {ERROR_INVALID_DRIVE, ENOENT},
    {ERROR_BAD_NETPATH, ENOENT},
    {ERROR_BAD_NET_NAME, ENOENT},
    {ERROR_DIRECTORY, ENOTDIR},
    {ERROR_ACCESS_DENIED, EACCES},
    {ERROR_INVALID_ACCESS, EACCES},
    {ERROR_CANNOT_MAKE, EACCES},
    {ERROR_PRIVILEGE_NOT_HELD, EPERM},
    {ERROR_DISK_FULL, ENOSPC},
    {ERROR_HANDLE_DISK_FULL, ENOSPC},
    {ERROR_WRITE_PROTECT, EROFS},
    {ERROR_SHARING_VIOLATION, EBUSY},
    {ERROR_LOCK_VIOLATION, EBUSY},
    {ERROR_BUSY, EBUSY},
    {ERROR_FILE_EXISTS, EEXIST},
    {ERROR_ALREADY_EXISTS, EEXIST},
    {ERROR_FILENAME_EXCED_RANGE, ENAMETOOLONG},
    {ERROR_BUFFER_OVERFLOW, ENAMETOOLONG},
    {ERROR_INVALID_NAME, EINVAL},
    {ERROR_INVALID_PARAMETER, EINVAL},
    {ERROR_NEGATIVE_SEEK, EINVAL},
    {ERROR_INVALID_HANDLE, EBADF},
    {ERROR_NOT_ENOUGH_MEMORY, ENOMEM},
    {ERROR_OUTOFMEMORY, ENOMEM},
    {ERROR_NOT_SUPPORTED, EOPNOTSUPP},
    {ERROR_CALL_NOT_IMPLEMENTED, ENOSYS},
    {ERROR_DIR_NOT_EMPTY, ENOTEMPTY},
    {ERROR_NOT_SAME_DEVICE, EXDEV},
    {ERROR_BROKEN_PIPE, EPIPE},
    {ERROR_NO_DATA, EPIPE},
    {ERROR_CANT_RESOLVE_FILENAME, ELOOP},
    {ERROR_CRC, EIO},
    {ERROR_READ_FAULT, EIO},
    {ERROR_WRITE_FAULT, EIO},
    {ERROR_GEN_FAILURE, EIO},
    {ERROR_OPERATION_ABORTED, EINTR},
};

}  // namespace

int ErrnoFromWin32(unsigned long Code) noexcept {
  for (const TErrorPair& Pair : Pairs)
    if (Pair.Code == Code) return Pair.Error;
  // A code without a row is still a failure, so it becomes EIO and not 0.
  return Code == ERROR_SUCCESS ? 0 : EIO;
}

// Call this directly after the call that failed, since another system call in between may replace
// the code.
int ErrnoFromLastError() noexcept {
  errno = ErrnoFromWin32(GetLastError());
  return errno;
}

unsigned long Win32FromErrno(int Error) noexcept {
  // EIO stands for every code without a number of its own; the C runtime words it.
  if (Error == EIO) return 0;
  // The first match wins: EACCES gives ERROR_ACCESS_DENIED, although two later rows hold EACCES as
  // well.
  for (const TErrorPair& Pair : Pairs)
    if (Pair.Error == Error) return Pair.Code;
  return 0;
}

}  // namespace platform
