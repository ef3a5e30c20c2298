/*
 * Starts write-back, syncs, resizes and measures open files by descriptor, handing errno back in
 * the result where there is one.
 */
#include "platform/PositionalIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

// Only starts writing the range's dirty pages and drops any error; SyncData is the call that
// waits.
void StartWriteBack(int Handle, std::int64_t Offset, std::int64_t Count) {
  ::sync_file_range(Handle, static_cast<off_t>(Offset), static_cast<off_t>(Count), SYNC_FILE_RANGE_WRITE);
}

int SyncData(int Handle) { return ::fdatasync(Handle) == 0 ? 0 : errno; }

int SetHandleSize(int Handle, std::int64_t NewSize) {
  return ::ftruncate(Handle, static_cast<off_t>(NewSize)) == 0 ? 0 : errno;
}

TIoResult HandleSize(int Handle) {
  struct stat Info {};
  if (::fstat(Handle, &Info) != 0) return {-1, errno};
  return {static_cast<std::int64_t>(Info.st_size), 0};
}

}  // namespace platform
