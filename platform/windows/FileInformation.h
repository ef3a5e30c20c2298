#pragma once
#include <windows.h>

#include <filesystem>

namespace platform {

// What the system knows of the file or folder at Path (links followed): volume serial number,
// file index, attributes, size. False (errno set) when it is missing, cannot be opened, or is no
// file on a disk (a device, a pipe).
bool FileInformationOf(const std::filesystem::path& Path, BY_HANDLE_FILE_INFORMATION& Info) noexcept;

}  // namespace platform
