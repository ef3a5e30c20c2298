/*
 * Gets a file's size without opening it for reading, so a file held exclusively can still be
 * measured; -1 stands for a folder or a failed lookup.
 */
#include "platform/FileSize.h"

#include "platform/windows/FileInformation.h"

namespace platform {

std::int64_t FileSize(const std::filesystem::path& Path) noexcept {
  BY_HANDLE_FILE_INFORMATION Info{};
  if (!FileInformationOf(Path, Info) || (Info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return -1;
  // The high half counts units of 4 GiB: high 1 and low 5 give 4294967301.
  return static_cast<std::int64_t>((std::uint64_t{Info.nFileSizeHigh} << 32) | Info.nFileSizeLow);
}

}  // namespace platform
