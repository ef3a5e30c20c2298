#pragma once
#include <cerrno>
#include <filesystem>

namespace platform {

// A claim on a file name that does not exist yet, held while new content for it is written, so
// that a second operation on the same name (in this or another process of the user) is refused
// while the first runs. Names are compared as the file system does: on Windows without case. The
// claims are locked files in the claim folder (ClaimFolderName), removed with the claim; a claim
// is given up by the destructor, and by the system when the process dies (which on POSIX leaves
// an unlocked file there; on Windows the file goes with its handles).
//
// The claim folder is used only while it is a real folder (no link), owned by the user, with mode
// 0700 (Windows: an access list for the user alone); it is made so when it is missing and removed
// with its last claim. Anything else under its name (another user's folder, a link, a file, a
// folder open to others), or a folder that cannot be made, refuses every claim: no claim is ever
// granted unchecked.
class NameClaim {
 public:
  NameClaim() = default;
  ~NameClaim();
  NameClaim(const NameClaim&) = delete;
  NameClaim& operator=(const NameClaim&) = delete;

  // 0; EBUSY while another operation holds a claim on the same name; ENOLCK (IsClaimFolderError)
  // when the claim folder cannot be used; another error when the name's folder cannot be looked at
  // or the lock file cannot be made.
  int Claim(const std::filesystem::path& Name);
  void Release() noexcept;

 private:
  std::filesystem::path FLockFile;
  int FHandle = -1;
};

// The claim folder of this process's user: "sealwise-claims-" and the user id, in
// $XDG_RUNTIME_DIR when that is a folder of the user's own that only the user may change (as the
// XDG base directory rules ask), else in the temporary folder (Windows: the user's SID,
// in the temporary folder).
std::filesystem::path ClaimFolderName();

inline bool IsClaimFolderError(int Error) { return Error == ENOLCK; }

}  // namespace platform
