#include "platform/NameLength.h"

#include <limits.h>
#include <unistd.h>

namespace platform {
namespace {

// The longest file name the folder's file system takes; the common limit where it cannot tell
// (a folder that does not exist yet).
std::size_t MaxNameLength(const std::filesystem::path& Folder) {
  const long Length = pathconf(Folder.empty() ? "." : Folder.c_str(), _PC_NAME_MAX);
  return Length > 0 ? static_cast<std::size_t>(Length) : NAME_MAX;
}

}  // namespace

bool IsNameTooLong(const std::filesystem::path& Name) {
  if (Name.native().size() >= PATH_MAX) return true;
  std::filesystem::path Folder;
  for (const std::filesystem::path& Part : Name) {
    if (Part.native().size() > MaxNameLength(Folder)) return true;
    Folder /= Part;
  }
  return false;
}

}  // namespace platform
