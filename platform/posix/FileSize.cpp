/*
 * Asks stat for a regular file's size, following links; anything else, or a failure, gives -1.
 */
#include "platform/FileSize.h"

#include <sys/stat.h>

namespace platform {

std::int64_t FileSize(const std::filesystem::path& Path) noexcept {
  struct stat Info {};
  if (::stat(Path.c_str(), &Info) != 0 || !S_ISREG(Info.st_mode)) return -1;
  return static_cast<std::int64_t>(Info.st_size);
}

}  // namespace platform
