/*
 * Unlinks a name; a symbolic link goes itself, not its target.
 */
#include "platform/RemoveFile.h"

#include <unistd.h>

namespace platform {

bool RemoveFile(const std::filesystem::path& Path) noexcept { return ::unlink(Path.c_str()) == 0; }

}  // namespace platform
