#pragma once
#include <filesystem>

namespace platform {

// True when the path names an existing file (links followed); a folder does not count.
bool FileExists(const std::filesystem::path& Path) noexcept;
// True when the path names an existing folder (links followed).
bool DirectoryExists(const std::filesystem::path& Path) noexcept;

}  // namespace platform
