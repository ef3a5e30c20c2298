#include "platform/NameClaim.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

#include "platform/FileLock.h"

namespace platform {
namespace {

constexpr int MaxClaimAttempts = 8;

// The user's folder of claims, made owner-only; empty when there can be none (or when the name
// is taken by something that is not such a folder).
std::filesystem::path ClaimFolder() {
  const char* Runtime = std::getenv("XDG_RUNTIME_DIR");
  std::error_code Error;
  const std::filesystem::path Base = Runtime != nullptr && *Runtime != '\0'
                                         ? std::filesystem::path(Runtime)
                                         : std::filesystem::temp_directory_path(Error);
  if (Base.empty()) return {};
  const std::filesystem::path Folder = Base / ("sealwise-claims-" + std::to_string(::getuid()));
  ::mkdir(Folder.c_str(), 0700);
  struct stat Info {};
  if (::lstat(Folder.c_str(), &Info) != 0 || !S_ISDIR(Info.st_mode) || Info.st_uid != ::getuid() ||
      (Info.st_mode & 077) != 0)
    return {};
  return Folder;
}

// The lock file's name for a name: its folder by device and inode, the file name by its hash;
// empty when the folder cannot be looked at.
std::string LockNameOf(const std::filesystem::path& Name) {
  std::filesystem::path Parent = Name.parent_path();
  struct stat Info {};
  if (::stat(Parent.empty() ? "." : Parent.c_str(), &Info) != 0) return {};
  std::uint64_t Hash = 14695981039346656037ull;  // FNV-1a
  for (const unsigned char Byte : Name.filename().string()) Hash = (Hash ^ Byte) * 1099511628211ull;
  char Text[80];
  std::snprintf(Text, sizeof Text, "%llx-%llx-%016llx.lock", static_cast<unsigned long long>(Info.st_dev),
                static_cast<unsigned long long>(Info.st_ino), static_cast<unsigned long long>(Hash));
  return Text;
}

bool StillNamed(int Handle, const std::filesystem::path& LockFile) {
  struct stat Held {};
  struct stat Named {};
  return ::fstat(Handle, &Held) == 0 && ::stat(LockFile.c_str(), &Named) == 0 && Held.st_dev == Named.st_dev &&
         Held.st_ino == Named.st_ino;
}

}  // namespace

NameClaim::~NameClaim() { Release(); }

int NameClaim::Claim(const std::filesystem::path& Name) {
  Release();
  const std::string LockName = LockNameOf(Name);
  if (LockName.empty()) return 0;
  for (int Attempt = 0; Attempt < MaxClaimAttempts; ++Attempt) {
    const std::filesystem::path Folder = ClaimFolder();
    if (Folder.empty()) return 0;
    const std::filesystem::path Lock = Folder / LockName;
    const int Handle = ::open(Lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    // The folder may just have gone with the last claim in it.
    if (Handle < 0 && errno == ENOENT) continue;
    if (Handle < 0) return 0;
    const int Error = LockFile(Handle, LockKind::Exclusive);
    // A holder that gave up the claim meanwhile removed the file this one locked: try again.
    if (Error == 0 && StillNamed(Handle, Lock)) {
      FHandle = Handle;
      FLockFile = Lock;
      return 0;
    }
    ::close(Handle);
    if (Error != 0) return Error == EBUSY ? EBUSY : 0;
  }
  return 0;
}

void NameClaim::Release() noexcept {
  if (FHandle < 0) return;
  // Removed while still locked, so that a waiting claim sees it gone and starts anew; the folder
  // goes with its last claim.
  ::unlink(FLockFile.c_str());
  ::close(FHandle);
  ::rmdir(FLockFile.parent_path().c_str());
  FHandle = -1;
  FLockFile.clear();
}

}  // namespace platform
