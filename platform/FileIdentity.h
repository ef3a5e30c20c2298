#pragma once
#include <filesystem>

namespace platform {

// True only when both paths exist and denote the same file (device and inode; links followed).
bool IsSameFile(const std::filesystem::path& First, const std::filesystem::path& Second);

}  // namespace platform
