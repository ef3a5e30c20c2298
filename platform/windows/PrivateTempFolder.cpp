/*
 * Gives its object a randomly named folder that lasts as long as the object does. The constructor
 * tries names until CreateOwnerOnlyFolder takes one, and the destructor removes the folder with
 * its content. Removal is best effort: failures are not reported, and what cannot be deleted stays
 * behind.
 */
#include "platform/PrivateTempFolder.h"

#include <windows.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <system_error>

#include "platform/SystemRandom.h"
#include "platform/Utf16.h"
#include "platform/windows/OwnerOnlyFolder.h"

namespace platform {
namespace {

constexpr int MaxNameAttempts = 16;

std::filesystem::path RandomNameIn(const std::filesystem::path& Parent) {
  std::uint64_t Random = 0;
  FillSystemRandom(&Random, sizeof Random);
  wchar_t Text[32];
  // The low 48 bits make exactly 12 hex digits, so 0xABC ends in 000000000abc; with the prefix
  // that is 21 characters, within the 32.
  std::swprintf(Text, 32, L"sealwise-%012llx", static_cast<unsigned long long>(Random & 0xFFFFFFFFFFFFull));
  return Parent / Text;
}

// Removes Folder with everything in it; a link inside is removed itself, never followed.
void RemoveTree(const std::filesystem::path& Folder) noexcept {
  WIN32_FIND_DATAW Entry;
  const HANDLE Search =
      FindFirstFileExW((Folder / L"*").c_str(), FindExInfoBasic, &Entry, FindExSearchNameMatch, nullptr, 0);
  if (Search != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring_view Name = Entry.cFileName;
      // Following these would recurse into the folder itself or its parent.
      if (Name == L"." || Name == L"..") continue;
      const std::filesystem::path Inside = Folder / Entry.cFileName;
      const DWORD Attributes = Entry.dwFileAttributes;
      if (!(Attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        // DeleteFileW refuses a read-only file.
        if (Attributes & FILE_ATTRIBUTE_READONLY) SetFileAttributesW(Inside.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(Inside.c_str());
      } else if (Attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        RemoveDirectoryW(Inside.c_str());
      } else {
        RemoveTree(Inside);
      }
    } while (FindNextFileW(Search, &Entry));
    // Closed before the folder's own removal, which an open search could hold up.
    FindClose(Search);
  }
  RemoveDirectoryW(Folder.c_str());
}

}  // namespace

PrivateTempFolder::PrivateTempFolder() : PrivateTempFolder(std::filesystem::temp_directory_path()) {}

// A random name created exclusively (CreateDirectoryW fails on an existing one), with an access
// list for the user alone in place of POSIX's mode 0700.
PrivateTempFolder::PrivateTempFolder(const std::filesystem::path& Parent) {
  int Error = EEXIST;
  // Only a taken name is worth another try; any other error ends the loop at once.
  for (int Attempt = 0; Attempt < MaxNameAttempts && Error == EEXIST; ++Attempt) {
    FPath = RandomNameIn(Parent);
    Error = CreateOwnerOnlyFolder(FPath);
  }
  if (Error != 0) {
    // After a throw here the destructor does not run, so a folder that already had the name is
    // left alone.
    throw std::system_error(Error, std::generic_category(), "CreateDirectoryW " + ToUtf8(FromPath(FPath)));
  }
}

PrivateTempFolder::~PrivateTempFolder() { RemoveTree(FPath); }

std::u16string PrivateTempFolder::PathText() const { return FromPath(FPath) + u'\\'; }

}  // namespace platform
