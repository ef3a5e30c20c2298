#include "platform/ExclusiveFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/FileLock.h"

namespace platform {
namespace {

int OpenFlags(FileAccess Access) {
  switch (Access) {
    case FileAccess::Read:
      return O_RDONLY;
    case FileAccess::ReadWrite:
      return O_RDWR;
    case FileAccess::Create:
      return O_RDWR | O_CREAT;
  }
  return O_RDONLY;
}

// 0, or why the freshly opened Handle cannot serve for Access.
int Prepare(int Handle, FileAccess Access) {
  struct stat Info {};
  if (::fstat(Handle, &Info) != 0) return errno;
  if (S_ISDIR(Info.st_mode)) return EISDIR;
  if (const int Error = LockFile(Handle, Access == FileAccess::Read ? LockKind::Shared : LockKind::Exclusive))
    return Error;
  if (Access == FileAccess::Create && ::ftruncate(Handle, 0) != 0) return errno;
  return 0;
}

}  // namespace

int ExclusiveFile::Open(const std::filesystem::path& Path, FileAccess Access) {
  Close();
  // Truncation waits until the lock is held, so a file in use is never emptied.
  const int Handle = ::open(Path.c_str(), OpenFlags(Access) | O_CLOEXEC, 0666);
  const int Error = Handle < 0 ? errno : Prepare(Handle, Access);
  if (Error != 0) {
    if (Handle >= 0) ::close(Handle);
    return Error;
  }
  Adopt(Handle);
  return 0;
}

}  // namespace platform
