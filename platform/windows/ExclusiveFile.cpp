#include "platform/ExclusiveFile.h"

#include <io.h>

#include <cerrno>

#include "platform/NameLength.h"
#include "platform/PositionalIo.h"
#include "platform/windows/Win32Error.h"
#include "platform/windows/Win32Handle.h"

namespace platform {
namespace {

// The share mode is the lock: a reader lets others read, a writer lets no one in, and every
// opening that conflicts with a holder (of any program) meets ERROR_SHARING_VIOLATION, EBUSY.
HANDLE OpenShared(const std::filesystem::path& Path, FileAccess Access) {
  const bool Reads = Access == FileAccess::Read;
  // Backup semantics open a folder too, so that it is refused as one.
  return CreateFileW(Path.c_str(), Reads ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE, Reads ? FILE_SHARE_READ : 0,
                     nullptr, Access == FileAccess::Create ? OPEN_ALWAYS : OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                     nullptr);
}

// Why the opening failed. The system takes a path too long for it for one not found
// (ERROR_PATH_NOT_FOUND), or a part too long for an invalid name.
int OpenError(const std::filesystem::path& Path) {
  const int Error = ErrnoFromLastError();
  return (Error == ENOENT || Error == EINVAL) && IsNameTooLong(Path) ? ENAMETOOLONG : Error;
}

// 0, or why the freshly opened Handle cannot serve.
int Prepare(HANDLE Handle) {
  BY_HANDLE_FILE_INFORMATION Info{};
  if (!GetFileInformationByHandle(Handle, &Info)) return ErrnoFromLastError();
  if (Info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return EISDIR;
  return 0;
}

}  // namespace

int ExclusiveFile::Open(const std::filesystem::path& Path, FileAccess Access) {
  Close();
  // Opened without truncating: emptied only once it is held, so a file in use is never emptied.
  const HANDLE Handle = OpenShared(Path, Access);
  if (Handle == INVALID_HANDLE_VALUE) return OpenError(Path);
  if (const int Error = Prepare(Handle)) {
    CloseHandle(Handle);
    return Error;
  }
  const int Descriptor = DescriptorOf(Handle);
  if (Descriptor < 0) return errno;
  if (const int Error = Access == FileAccess::Create ? SetHandleSize(Descriptor, 0) : 0) {
    ::_close(Descriptor);
    return Error;
  }
  Adopt(Descriptor);
  return 0;
}

}  // namespace platform
