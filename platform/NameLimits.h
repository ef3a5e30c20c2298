#pragma once
#include <cstddef>
#include <filesystem>

namespace platform {

// The limits of IsNameTooLong (NameLength.h), one implementation a platform.

// True when the whole of Name is longer than the system takes a path.
bool IsPathTooLong(const std::filesystem::path& Name);
// The longest file name the folder's file system takes; the common limit where it cannot tell
// (a folder that does not exist yet).
std::size_t MaxNameLength(const std::filesystem::path& Folder);

}  // namespace platform
