#pragma once
#include <filesystem>
#include <string>

namespace platform {

// True when the path names an existing file (links followed); a folder does not count.
bool FileExists(const std::filesystem::path& Path) noexcept;
// The same for a UTF-16 file name.
bool FileExists(const std::u16string& FileName);
// True when the path names an existing folder (links followed).
bool DirectoryExists(const std::filesystem::path& Path) noexcept;

}  // namespace platform
