/*
 * Checks the whole path first, then each part against the limit of the folder that the parts
 * before it spell.
 */
#include "platform/NameLength.h"

#include "platform/NameLimits.h"

namespace platform {

bool IsNameTooLong(const std::filesystem::path& Name) {
  if (IsPathTooLong(Name)) return true;
  std::filesystem::path Folder;
  for (const std::filesystem::path& Part : Name) {
    if (Part.native().size() > MaxNameLength(Folder)) return true;
    Folder /= Part;
  }
  return false;
}

}  // namespace platform
