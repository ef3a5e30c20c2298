/*
 * Creates a temporary folder, keeps it locked for the object's lifetime and deletes it with its
 * contents at the end. The constructor first clears matching folders that dead processes left in
 * the same parent; the lock keeps the same cleanup in other processes away from this one.
 */
#include "platform/PrivateTempFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/FileLock.h"
#include "platform/Utf16.h"
#include "platform/posix/Leftovers.h"

namespace platform {
namespace {

constexpr std::string_view FolderPrefix = "sealwise-temp-";
// Used both to build the template and to recognize names, so that cleanup matches what the
// constructor creates.
constexpr std::size_t FolderRandomChars = 6;
constexpr int MaxAttempts = 16;

bool IsPrivateFolderName(std::string_view Name) {
  if (!Name.starts_with(FolderPrefix) || Name.size() != FolderPrefix.size() + FolderRandomChars) return false;
  return Name.substr(FolderPrefix.size())
             .find_first_not_of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") ==
         std::string_view::npos;
}

}  // namespace

PrivateTempFolder::PrivateTempFolder() : PrivateTempFolder(std::filesystem::temp_directory_path()) {}

PrivateTempFolder::PrivateTempFolder(const std::filesystem::path& Parent) {
  posix::RemoveLeftovers(Parent, posix::LeftoverKind::Folder, IsPrivateFolderName);
  for (int Attempt = 0; Attempt < MaxAttempts; ++Attempt) {
    // mkdtemp picks an unpredictable name, creates the folder exclusively and gives it mode 0700.
    std::string Template = (Parent / FolderPrefix).string() + std::string(FolderRandomChars, 'X');
    if (::mkdtemp(Template.data()) == nullptr) {
      throw std::system_error(errno, std::generic_category(), "mkdtemp " + Template);
    }
    // Another process's cleanup can remove the folder before this open; the loop then tries a new
    // name.
    const int Lock = ::open(Template.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // A cleaner that took the folder first removes it: it was still empty.
    if (Lock >= 0 && LockFile(Lock, LockKind::Exclusive) != EBUSY && posix::IsStillNamed(Lock, Template)) {
      // Also reached when locking failed with an error other than EBUSY; the folder is then used
      // without a lock.
      FPath = Template;
      FLock = Lock;
      return;
    }
    // rmdir, unlike remove_all, leaves the folder alone if something is in it.
    if (Lock < 0 || posix::IsStillNamed(Lock, Template)) ::rmdir(Template.c_str());
    if (Lock >= 0) ::close(Lock);
  }
  throw std::system_error(EEXIST, std::generic_category(), "mkdtemp in " + Parent.string());
}

PrivateTempFolder::~PrivateTempFolder() {
  std::error_code Ignored;
  // Deleted before the descriptor is closed, so the lock is held until the contents are gone.
  std::filesystem::remove_all(FPath, Ignored);
  ::close(FLock);
}

std::u16string PrivateTempFolder::PathText() const { return FromPath(FPath) + u'/'; }

}  // namespace platform
