/*
 * Compares two paths by device and inode, so hard and symbolic links to one file match; a failed
 * stat gives false.
 */
#include "platform/FileIdentity.h"

#include <sys/stat.h>

namespace platform {

bool IsSameFile(const std::filesystem::path& First, const std::filesystem::path& Second) {
  struct stat FirstInfo {};
  struct stat SecondInfo {};
  if (::stat(First.c_str(), &FirstInfo) != 0 || ::stat(Second.c_str(), &SecondInfo) != 0) return false;
  return FirstInfo.st_dev == SecondInfo.st_dev && FirstInfo.st_ino == SecondInfo.st_ino;
}

}  // namespace platform
