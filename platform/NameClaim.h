#pragma once
#include <filesystem>

namespace platform {

// A claim on a file name that does not exist yet, held while new content for it is written, so
// that a second operation on the same name (in this or another process of the user) is refused
// while the first runs. Names are compared as the file system does: on Windows without case. The
// claims are locked files in a folder of the user's own among the temporary files, removed with
// the claim; a claim is given up by the destructor, and by the system when the process dies
// (which on POSIX leaves an unlocked file there; on Windows the file goes with its handles).
class NameClaim {
 public:
  NameClaim() = default;
  ~NameClaim();
  NameClaim(const NameClaim&) = delete;
  NameClaim& operator=(const NameClaim&) = delete;

  // 0, or EBUSY while another operation holds a claim on the same name. Where claims cannot be
  // kept (no folder for them), every claim is granted.
  int Claim(const std::filesystem::path& Name);
  void Release() noexcept;

 private:
  std::filesystem::path FLockFile;
  int FHandle = -1;
};

}  // namespace platform
