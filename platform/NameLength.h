#pragma once
#include <filesystem>

namespace platform {

// True when the file system would refuse the name as too long: a part longer than its folder's
// file system allows, or the whole longer than a path may be.
bool IsNameTooLong(const std::filesystem::path& Name);

}  // namespace platform
