#pragma once
#include <filesystem>

namespace platform {

// True when the file system would refuse the name as too long: a part longer than its folder's
// file system allows (255 bytes on Linux's, 255 UTF-16 code units on NTFS), or the whole longer
// than a path may be (PATH_MAX; on Windows MAX_PATH for the full path, unless it is a "\\?\" path
// or the system lets the program use long paths).
bool IsNameTooLong(const std::filesystem::path& Name);

}  // namespace platform
