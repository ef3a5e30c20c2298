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

// A base folder for the claim folder: the user's own, and nobody else may change it.
bool IsOwnBase(const char* Folder) {
  struct stat Info {};
  return Folder != nullptr && *Folder == '/' && ::stat(Folder, &Info) == 0 && S_ISDIR(Info.st_mode) &&
         Info.st_uid == ::geteuid() && (Info.st_mode & 022) == 0;
}

// The claim folder, open, once it is what the claims may trust (made when missing); -1 otherwise.
int OpenClaimFolder(const std::filesystem::path& Folder) {
  const bool Made = ::mkdir(Folder.c_str(), 0700) == 0;
  if (!Made && errno != EEXIST) return -1;
  const int Handle = ::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (Handle < 0) return -1;
  // The umask may have taken bits of a folder made here.
  if (Made) ::fchmod(Handle, 0700);
  struct stat Info {};
  if (::fstat(Handle, &Info) == 0 && Info.st_uid == ::geteuid() && (Info.st_mode & 07777) == 0700) return Handle;
  ::close(Handle);
  return -1;
}

// The lock file's name for a name: its folder by device and inode, the file name by its hash;
// empty, with errno, when the folder cannot be looked at.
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

bool StillNamed(int Handle, int FolderHandle, const std::string& LockName) {
  struct stat Held {};
  struct stat Named {};
  return ::fstat(Handle, &Held) == 0 && ::fstatat(FolderHandle, LockName.c_str(), &Named, AT_SYMLINK_NOFOLLOW) == 0 &&
         Held.st_dev == Named.st_dev && Held.st_ino == Named.st_ino;
}

}  // namespace

std::filesystem::path ClaimFolderName() {
  const char* Runtime = std::getenv("XDG_RUNTIME_DIR");
  std::error_code Error;
  std::filesystem::path Base =
      IsOwnBase(Runtime) ? std::filesystem::path(Runtime) : std::filesystem::temp_directory_path(Error);
  if (Base.empty()) Base = "/tmp";
  return Base / ("sealwise-claims-" + std::to_string(::getuid()));
}

NameClaim::~NameClaim() { Release(); }

int NameClaim::Claim(const std::filesystem::path& Name) {
  Release();
  const std::string LockName = LockNameOf(Name);
  if (LockName.empty()) return errno;
  const std::filesystem::path Folder = ClaimFolderName();
  for (int Attempt = 0; Attempt < MaxClaimAttempts; ++Attempt) {
    const int FolderHandle = OpenClaimFolder(Folder);
    if (FolderHandle < 0) return ENOLCK;
    const int Handle = ::openat(FolderHandle, LockName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    const int OpenError = errno;
    const int Error = Handle < 0 ? OpenError : LockFile(Handle, LockKind::Exclusive);
    // A holder that gave up the claim meanwhile removed the file this one locked: try again.
    const bool Held = Error == 0 && StillNamed(Handle, FolderHandle, LockName);
    ::close(FolderHandle);
    if (Held) {
      FHandle = Handle;
      FLockFile = Folder / LockName;
      return 0;
    }
    if (Handle >= 0) ::close(Handle);
    // ENOENT: the folder has just gone with the last claim in it.
    if (Error != 0 && Error != ENOENT) return Error;
  }
  return EBUSY;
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
