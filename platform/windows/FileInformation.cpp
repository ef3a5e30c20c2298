/*
 * Looks up a file's identity, attributes and size through a short-lived handle. Info is meaningful
 * only on true; on false, errno tells the reason.
 */
#include "platform/windows/FileInformation.h"

#include <cerrno>

#include "platform/windows/Win32Error.h"

namespace platform {

bool FileInformationOf(const std::filesystem::path& Path, BY_HANDLE_FILE_INFORMATION& Info) noexcept {
  // Attributes only: no sharing conflict with any holder. Backup semantics open folders too.
  const HANDLE File =
      CreateFileW(Path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (File == INVALID_HANDLE_VALUE) {
    // Called for its effect on errno; the returned value is not needed.
    ErrnoFromLastError();
    return false;
  }
  const bool OnDisk = GetFileType(File) == FILE_TYPE_DISK;
  const bool Known = OnDisk && GetFileInformationByHandle(File, &Info);
  if (!OnDisk) errno = ENODEV;
  // Before CloseHandle, which could replace the last error.
  if (OnDisk && !Known) ErrnoFromLastError();
  CloseHandle(File);
  return Known;
}

}  // namespace platform
