/*
 * Answers whether a path names a regular file or a folder; the error_code overloads turn a failed
 * lookup into false instead of an exception.
 */
#include "platform/FileExists.h"

#include <system_error>

#include "platform/Utf16.h"

namespace platform {

bool FileExists(const std::filesystem::path& Path) noexcept {
  std::error_code Ignored;
  return std::filesystem::is_regular_file(Path, Ignored);
}

bool FileExists(const std::u16string& FileName) { return FileExists(ToPath(FileName)); }

bool DirectoryExists(const std::filesystem::path& Path) noexcept {
  std::error_code Ignored;
  return std::filesystem::is_directory(Path, Ignored);
}

}  // namespace platform
