/*
 * Checks paths and names against the system's length limits.
 */
#include "platform/NameLimits.h"

#include <limits.h>
#include <unistd.h>

namespace platform {

// PATH_MAX includes the terminating zero, so a length equal to it is already too long.
bool IsPathTooLong(const std::filesystem::path& Name) { return Name.native().size() >= PATH_MAX; }

std::size_t MaxNameLength(const std::filesystem::path& Folder) {
  const long Length = pathconf(Folder.empty() ? "." : Folder.c_str(), _PC_NAME_MAX);
  return Length > 0 ? static_cast<std::size_t>(Length) : NAME_MAX;
}

}  // namespace platform
