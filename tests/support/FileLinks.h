#pragma once
// Symbolic links in tests on every platform: std::filesystem makes none on Windows, where
// CreateSymbolicLinkW needs the developer mode or the privilege to, and wine 8's reports success
// but makes nothing.
#include <filesystem>
#include <system_error>
#ifdef _WIN32
#include <windows.h>
#endif

namespace filelinks {

constexpr const char* NoLinks =
    "no symbolic links here (Windows without the developer mode or the privilege; wine 8 makes none)";

inline bool IsLink(const std::filesystem::path& Path);

// True when the link was made.
inline bool MakeLink(const std::filesystem::path& Target, const std::filesystem::path& Link, bool Folder = false) {
#ifdef _WIN32
  const DWORD Kind = Folder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0;
  return CreateSymbolicLinkW(Link.c_str(), Target.c_str(), Kind | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) &&
         IsLink(Link);
#else
  std::error_code Error;
  if (Folder) {
    std::filesystem::create_directory_symlink(Target, Link, Error);
  } else {
    std::filesystem::create_symlink(Target, Link, Error);
  }
  return !Error;
#endif
}

inline bool IsLink(const std::filesystem::path& Path) {
#ifdef _WIN32
  const DWORD Attributes = GetFileAttributesW(Path.c_str());
  return Attributes != INVALID_FILE_ATTRIBUTES && (Attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
#else
  std::error_code Error;
  return std::filesystem::is_symlink(Path, Error);
#endif
}

}  // namespace filelinks
