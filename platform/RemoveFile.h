#pragma once
#include <filesystem>

namespace platform {

// Removes the file (a link itself, not what it points to) at Path; true when it is gone now
// because of this call. A folder is not removed (nor, on Windows, a link to one, or a read-only
// file).
bool RemoveFile(const std::filesystem::path& Path) noexcept;

}  // namespace platform
