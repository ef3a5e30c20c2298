#pragma once
#include <cstdint>
#include <filesystem>

namespace platform {

// The size of the file at Path (links followed); -1 when it is missing, no file, or cannot be
// looked at.
std::int64_t FileSize(const std::filesystem::path& Path) noexcept;

}  // namespace platform
