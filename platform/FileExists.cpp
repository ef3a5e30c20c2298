#include "platform/FileExists.h"

#include <system_error>

namespace platform {

bool FileExists(const std::filesystem::path& Path) noexcept {
  std::error_code Ignored;
  return std::filesystem::is_regular_file(Path, Ignored);
}

bool DirectoryExists(const std::filesystem::path& Path) noexcept {
  std::error_code Ignored;
  return std::filesystem::is_directory(Path, Ignored);
}

}  // namespace platform
