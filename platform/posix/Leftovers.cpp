/*
 * Removes work files and folders whose creator has died, taking a free lock as the sign of that.
 * RemoveLeftovers collects the matching names first, then opens, checks and locks each entry
 * before deleting it. The checks run on one open descriptor, and IsStillNamed ties that descriptor
 * back to the path just before the removal.
 */
#include "platform/posix/Leftovers.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>
#include <system_error>
#include <vector>

#include "platform/FileLock.h"

namespace platform::posix {
namespace {

// Longer than any creator takes from making its work file to locking it.
constexpr std::time_t JustCreatedSeconds = 60;

bool IsEmptyFolder(int Handle) {
  // closedir also closes the descriptor under the listing, so it gets a copy and Handle stays open
  // with its lock. The copy shares Handle's read position, so a second listing through the same
  // Handle would start where this one stopped.
  const int Copy = ::dup(Handle);
  if (Copy < 0) return false;
  DIR* Listing = ::fdopendir(Copy);
  if (Listing == nullptr) {
    ::close(Copy);
    return false;
  }
  bool Empty = true;
  while (const dirent* Entry = ::readdir(Listing)) {
    if (std::strcmp(Entry->d_name, ".") != 0 && std::strcmp(Entry->d_name, "..") != 0) {
      Empty = false;
      break;
    }
  }
  ::closedir(Listing);
  return Empty;
}

bool IsJustCreated(int Handle, const struct stat& Info, LeftoverKind Kind) {
  // A modification time in the future gives a negative age and counts as recent too.
  if (std::time(nullptr) - Info.st_mtime >= JustCreatedSeconds) return false;
  return Kind == LeftoverKind::File ? Info.st_size == 0 : IsEmptyFolder(Handle);
}

bool IsOfKind(const struct stat& Info, LeftoverKind Kind) {
  return Kind == LeftoverKind::File ? S_ISREG(Info.st_mode) : S_ISDIR(Info.st_mode);
}

// The names in Folder that Matches accepts; read in full before any is removed.
std::vector<std::string> MatchingNames(int FolderHandle, bool (*Matches)(std::string_view Name)) {
  std::vector<std::string> Names;
  const int Copy = ::dup(FolderHandle);
  if (Copy < 0) return Names;
  DIR* Listing = ::fdopendir(Copy);
  if (Listing == nullptr) {
    ::close(Copy);
    return Names;
  }
  while (const dirent* Entry = ::readdir(Listing))
    if (Matches(Entry->d_name)) Names.emplace_back(Entry->d_name);
  ::closedir(Listing);
  return Names;
}

void RemoveIfLeftover(int FolderHandle, const struct stat& FolderInfo, const std::filesystem::path& Folder,
                      const std::string& Name, LeftoverKind Kind) {
  const int Handle = OpenToLock(FolderHandle, Name.c_str(), Kind);
  if (Handle < 0) return;
  struct stat Info {};
  // fstat comes first because the tests after it read Info. The name is compared last, with the
  // lock held, so that an entry that has replaced the opened one since is not deleted in its
  // place.
  const bool Candidate = ::fstat(Handle, &Info) == 0 && IsOfKind(Info, Kind) && Info.st_uid == ::geteuid() &&
                         Info.st_dev == FolderInfo.st_dev && LockFile(Handle, LockKind::Exclusive) == 0 &&
                         !IsJustCreated(Handle, Info, Kind) && IsStillNamed(Handle, Folder / Name);
  if (Candidate) {
    if (Kind == LeftoverKind::File) {
      ::unlinkat(FolderHandle, Name.c_str(), 0);
    } else {
      std::error_code Ignored;
      std::filesystem::remove_all(Folder / Name, Ignored);
    }
  }
  ::close(Handle);
}

}  // namespace

int OpenToLock(int FolderHandle, const char* Name, LeftoverKind Kind) {
  // O_NONBLOCK keeps a fifo of that name from stalling the open, and O_NOCTTY keeps a terminal
  // from becoming the controlling one.
  const int Flags = O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | (Kind == LeftoverKind::Folder ? O_DIRECTORY : 0);
  const int Handle = ::openat(FolderHandle, Name, O_RDONLY | Flags);
  // Only a file gets the second try, for writing: a folder cannot be opened that way, so its error
  // stands.
  if (Handle >= 0 || errno != EACCES || Kind == LeftoverKind::Folder) return Handle;
  return ::openat(FolderHandle, Name, O_WRONLY | Flags);
}

bool IsStillNamed(int Handle, const std::filesystem::path& Name) {
  struct stat Held {};
  struct stat Named {};
  // lstat does not follow a link that has taken the name, so such a link does not match.
  return ::fstat(Handle, &Held) == 0 && ::lstat(Name.c_str(), &Named) == 0 && Held.st_dev == Named.st_dev &&
         Held.st_ino == Named.st_ino;
}

void RemoveLeftovers(const std::filesystem::path& Folder, LeftoverKind Kind, bool (*Matches)(std::string_view Name)) {
  const int FolderHandle = ::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (FolderHandle < 0) return;
  struct stat FolderInfo {};
  if (::fstat(FolderHandle, &FolderInfo) == 0) {
    for (const std::string& Name : MatchingNames(FolderHandle, Matches))
      RemoveIfLeftover(FolderHandle, FolderInfo, Folder, Name, Kind);
  }
  ::close(FolderHandle);
}

}  // namespace platform::posix
