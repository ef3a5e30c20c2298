#pragma once
#include <filesystem>
#include <string>

namespace platform {

// A folder of our own under the system's temporary folder: unpredictable name ("sealwise-temp-"
// and six letters or digits), owner-only permissions (POSIX: 0700; Windows: an access list for the
// user alone, handed on to what is made inside). It is removed with everything in it when the
// object goes; links inside are removed themselves, never followed. While the object lives the
// folder is locked (POSIX: LockFile on a descriptor of the folder itself), so that one a killed
// process left can be told from one in use: a new PrivateTempFolder first removes, from the same
// parent, every folder of that name owned by the user whose lock is free, unless it is empty and
// modified within the last minute (its creator may not have locked it yet), and never a mount
// point.
class PrivateTempFolder {
 public:
  // Throws std::system_error when the folder cannot be created.
  PrivateTempFolder();
  explicit PrivateTempFolder(const std::filesystem::path& Parent);
  ~PrivateTempFolder();
  PrivateTempFolder(const PrivateTempFolder&) = delete;
  PrivateTempFolder& operator=(const PrivateTempFolder&) = delete;

  const std::filesystem::path& Path() const noexcept { return FPath; }
  // The folder's path as UTF-16 text with a trailing path delimiter ('/', on Windows '\\').
  std::u16string PathText() const;

 private:
  std::filesystem::path FPath;
  int FLock = -1;  // the folder, open and locked
};

}  // namespace platform
