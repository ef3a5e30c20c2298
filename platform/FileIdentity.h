#pragma once
#include <filesystem>

namespace platform {

// True only when both paths exist and denote the same file (links followed): device and inode,
// on Windows volume serial number and file index.
bool IsSameFile(const std::filesystem::path& First, const std::filesystem::path& Second);

}  // namespace platform
