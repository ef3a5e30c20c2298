#include "platform/RemoveFile.h"

#include <windows.h>

namespace platform {

// A link to a file is removed itself; a link to a folder is a folder on Windows and stays, as
// does a read-only file.
bool RemoveFile(const std::filesystem::path& Path) noexcept { return DeleteFileW(Path.c_str()) != 0; }

}  // namespace platform
