#include "platform/PositionalIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

std::int64_t ReadAt(int Handle, void* Buffer, std::int64_t Count, std::int64_t Offset) {
  auto* Out = static_cast<char*>(Buffer);
  std::int64_t Done = 0;
  while (Done < Count) {
    const ssize_t Got = ::pread(Handle, Out + Done, static_cast<std::size_t>(Count - Done), Offset + Done);
    if (Got < 0 && errno == EINTR) continue;
    if (Got < 0) return -1;
    if (Got == 0) break;
    Done += Got;
  }
  return Done;
}

int WriteAllAt(int Handle, const void* Buffer, std::int64_t Count, std::int64_t Offset) {
  const auto* In = static_cast<const char*>(Buffer);
  std::int64_t Done = 0;
  while (Done < Count) {
    const ssize_t Put = ::pwrite(Handle, In + Done, static_cast<std::size_t>(Count - Done), Offset + Done);
    if (Put < 0 && errno == EINTR) continue;
    if (Put < 0) return errno;
    if (Put == 0) return ENOSPC;
    Done += Put;
  }
  return 0;
}

void StartWriteBack(int Handle, std::int64_t Offset, std::int64_t Count) {
  ::sync_file_range(Handle, static_cast<off_t>(Offset), static_cast<off_t>(Count), SYNC_FILE_RANGE_WRITE);
}

int SyncData(int Handle) { return ::fdatasync(Handle) == 0 ? 0 : errno; }

bool SetHandleSize(int Handle, std::int64_t NewSize) { return ::ftruncate(Handle, static_cast<off_t>(NewSize)) == 0; }

std::int64_t HandleSize(int Handle) {
  struct stat Info {};
  if (::fstat(Handle, &Info) != 0) return -1;
  return static_cast<std::int64_t>(Info.st_size);
}

}  // namespace platform
