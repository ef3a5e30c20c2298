#include "platform/ReplacementFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/FileLock.h"
#include "platform/TemporaryName.h"
#include "platform/posix/Leftovers.h"

namespace platform {
namespace {

constexpr int MaxNameAttempts = 16;

constexpr mode_t ContentMode = 0600;
constexpr mode_t NewFileMode = 0666;

// The process's umask, read without changing it (which would race with other threads); where the
// system does not say, it is set to owner-only for a moment, so that a file another thread creates
// meanwhile is only ever more private.
mode_t ProcessUmask() {
  std::ifstream Status("/proc/self/status");
  for (std::string Line; std::getline(Status, Line);) {
    if (Line.starts_with("Umask:")) return static_cast<mode_t>(std::stoul(Line.substr(6), nullptr, 8) & 0777);
  }
  const mode_t Mask = ::umask(077);
  ::umask(Mask);
  return Mask;
}

// Locks a freshly created content file; false when a leftover cleaner had it first (EBUSY) or
// removed it, and the file must not be used. A file system without locks leaves it unlocked: the
// cleaners cannot lock it either.
bool TakeNewContent(int Handle, const std::filesystem::path& Name) {
  const int Error = LockFile(Handle, LockKind::Exclusive);
  return Error != EBUSY && (Name.empty() || posix::IsStillNamed(Handle, Name));
}

int NotAFile(const struct stat& Info) { return S_ISDIR(Info.st_mode) ? EISDIR : ENODEV; }

bool UnnamedRefused(int Error) { return Error == EOPNOTSUPP || Error == EISDIR || Error == EINVAL; }

std::string DescriptorPath(int Handle) { return "/proc/self/fd/" + std::to_string(Handle); }

// rename that fails with EEXIST instead of replacing; link and unlink where the file system
// lacks the flag.
int RenameNoReplace(const std::filesystem::path& From, const std::filesystem::path& To) {
  if (::renameat2(AT_FDCWD, From.c_str(), AT_FDCWD, To.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  if (::link(From.c_str(), To.c_str()) != 0) return errno;
  ::unlink(From.c_str());
  return 0;
}

// Names the unnamed file of Handle as a fresh temporary in Folder.
int LinkTemporary(int Handle, const std::filesystem::path& Folder, std::filesystem::path& Temporary) {
  for (int Attempt = 0; Attempt < MaxNameAttempts; ++Attempt) {
    Temporary = TemporaryNameIn(Folder);
    if (::linkat(AT_FDCWD, DescriptorPath(Handle).c_str(), AT_FDCWD, Temporary.c_str(), AT_SYMLINK_FOLLOW) == 0)
      return 0;
    if (errno != EEXIST) break;
  }
  Temporary.clear();
  return errno;
}

void SyncFolder(const std::filesystem::path& Folder) {
  const int Handle = ::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (Handle < 0) return;
  ::fsync(Handle);
  ::close(Handle);
}

}  // namespace

int ReplacementFile::HoldTarget(TargetLink Link) {
  // What is no regular file is not opened at all: opening a device may act on it.
  struct stat Named {};
  const bool Follow = Link == TargetLink::Follow;
  if ((Follow ? ::stat(FTarget.c_str(), &Named) : ::lstat(FTarget.c_str(), &Named)) != 0)
    return errno == ENOENT ? 0 : errno;
  if (S_ISLNK(Named.st_mode)) {
    FReplaces = true;  // a link, replaced without looking at what it points to
    return 0;
  }
  if (!S_ISREG(Named.st_mode)) return NotAFile(Named);
  // O_NONBLOCK: a fifo that took the name meanwhile must not stop the opening. A file that may
  // only be written is held through a descriptor for writing, which changes nothing in it.
  const int Flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (Follow ? 0 : O_NOFOLLOW);
  int Lock = ::open(FTarget.c_str(), O_RDONLY | Flags);
  if (Lock < 0 && errno == EACCES) Lock = ::open(FTarget.c_str(), O_WRONLY | Flags);
  if (Lock < 0) return errno;
  FTargetLock = Lock;
  struct stat Info {};
  if (::fstat(Lock, &Info) != 0) return errno;
  if (!S_ISREG(Info.st_mode)) return NotAFile(Info);
  if (const int Error = LockFile(Lock, LockKind::Exclusive)) return Error;
  FReplaces = true;
  FFinalMode = Info.st_mode & 07777;
  FTargetOwner = Info.st_uid;
  FTargetGroup = Info.st_gid;
  return 0;
}

int ReplacementFile::CreateContent(TemporaryNaming Naming) {
  const std::filesystem::path Folder = FolderOf(FTarget);
  if (FTargetLock < 0) FFinalMode = NewFileMode & ~ProcessUmask();
  if (Naming == TemporaryNaming::UnnamedFirst && ::access("/proc/self/fd", X_OK) == 0) {
    const int Handle = ::open(Folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, ContentMode);
    if (Handle >= 0) {
      TakeNewContent(Handle, {});
      Adopt(Handle);
      return 0;
    }
    if (!UnnamedRefused(errno)) return errno;
  }
  posix::RemoveLeftovers(Folder, posix::LeftoverKind::File, IsTemporaryName);
  for (int Attempt = 0; Attempt < MaxNameAttempts; ++Attempt) {
    const std::filesystem::path Name = TemporaryNameIn(Folder);
    const int Handle = ::open(Name.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC | O_NOFOLLOW, ContentMode);
    if (Handle < 0 && errno == EEXIST) continue;
    if (Handle < 0) return errno;
    if (!TakeNewContent(Handle, Name)) {
      if (posix::IsStillNamed(Handle, Name)) ::unlink(Name.c_str());
      ::close(Handle);
      continue;
    }
    Adopt(Handle);
    FTemporary = Name;
    FCleanup.Set(FTemporary);
    return 0;
  }
  return EEXIST;
}

int ReplacementFile::Commit() {
  int Error = 0;
  // Ownership first: changing it clears the set-id bits that the mode then restores.
  if (FTargetLock >= 0) (void)!::fchown(Descriptor(), FTargetOwner, FTargetGroup);
  if (::fchmod(Descriptor(), FFinalMode) != 0) Error = errno;
  if (Error == 0 && ::fsync(Descriptor()) != 0) Error = errno;
  if (Error == 0) Error = GiveName();
  if (Error != 0) {
    Discard();
    FFailedStep = ReplacementStep::Name;
    return Error;
  }
  SyncFolder(FolderOf(FTarget));
  FTemporary.clear();
  FCleanup.Clear();
  Close();
  ReleaseTarget();
  return 0;
}

int ReplacementFile::GiveName() {
  const bool Replace = FReplaces;
  if (FTemporary.empty()) {
    if (!Replace) {
      return ::linkat(AT_FDCWD, DescriptorPath(Descriptor()).c_str(), AT_FDCWD, FTarget.c_str(), AT_SYMLINK_FOLLOW) == 0
                 ? 0
                 : errno;
    }
    if (const int Error = LinkTemporary(Descriptor(), FolderOf(FTarget), FTemporary)) return Error;
    FCleanup.Set(FTemporary);
  }
  if (!Replace) return RenameNoReplace(FTemporary, FTarget);
  return ::rename(FTemporary.c_str(), FTarget.c_str()) == 0 ? 0 : errno;
}

void ReplacementFile::Discard() noexcept {
  if (!FTemporary.empty()) ::unlink(FTemporary.c_str());
  FTemporary.clear();
  FCleanup.Clear();
  Close();
  ReleaseTarget();
}

void ReplacementFile::ReleaseTarget() noexcept {
  if (FTargetLock >= 0) ::close(FTargetLock);
  FTargetLock = -1;
  FReplaces = false;
  FClaim.Release();
}

}  // namespace platform
