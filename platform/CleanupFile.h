#pragma once
#include <cstddef>
#include <filesystem>

namespace platform {

inline constexpr int MaxCleanupFiles = 64;
inline constexpr std::size_t MaxCleanupPathChars = 4096;

// A file that a termination request removes while it is registered: the named temporary of new
// content, for example. Registering and unregistering are safe from any thread.
class CleanupFile {
 public:
  CleanupFile() = default;
  ~CleanupFile() { Clear(); }
  CleanupFile(const CleanupFile&) = delete;
  CleanupFile& operator=(const CleanupFile&) = delete;

  // Registers Path in place of the file registered before. Beyond MaxCleanupFiles files at once
  // in the process, or for a path longer than MaxCleanupPathChars, nothing is registered.
  void Set(const std::filesystem::path& Path) noexcept;
  void Clear() noexcept;

 private:
  int FSlot = -1;
};

}  // namespace platform
