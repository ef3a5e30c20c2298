/*
 * Takes a flock lock without waiting; a conflicting lock held elsewhere is reported as EBUSY.
 */
#include "platform/FileLock.h"

#include <sys/file.h>

#include <cerrno>

namespace platform {

int LockFile(int Handle, LockKind Kind) {
  while (::flock(Handle, (Kind == LockKind::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    return errno == EWOULDBLOCK ? EBUSY : errno;
  }
  return 0;
}

}  // namespace platform
