#include "ArchiveExtraction.h"

#include <cstdint>
#include <set>
#include <string>
#include <system_error>

#include "FuzzSupport.h"
#include "cipher/stream/StreamError.h"
#include "lib/ArchiveBundling.h"
#include "lib/ProgSession.h"
#include "lib/ZipArchive.h"
#include "platform/ProfileFile.h"
#include "platform/Utf16.h"

namespace fuzzsupport {
namespace {

namespace fs = std::filesystem;

// Entries beyond this many are listed but not extracted (each extraction opens the archive).
constexpr std::size_t MaxExtractedEntries = 16;

// The destination lies a few folders deep, so that a name that climbs out is still caught here.
const fs::path& Outer() {
  static const fs::path Path = WorkFolder() / "outer";
  return Path;
}

fs::path Destination() { return Outer() / "a" / "b" / "dest"; }

// A target the file system refuses (a stored name too long for it) is a reported error, not a fault.
bool Extract(const std::u16string& Archive, const std::u16string& Name, const std::u16string& Dest,
             const std::u16string& NewName) {
  try {
    return ExtractFileFromZip(Archive, Name, Dest, NewName);
  } catch (const EFCreateError&) {
    return false;
  }
}

// Dest ends with a delimiter.
void ExtractEverything(const std::u16string& Archive, const std::u16string& Dest) {
  const auto Reader = TZipReader::Open(platform::ToPath(Archive));
  const std::size_t Count = Reader ? Reader->EntryCount() : 0;
  if (!Reader) Require(!IsFileInZip(Archive, ProgSession.IniFileName), "an archive that does not open holds nothing");
  for (std::size_t Index = 0; Index < Count && Index < MaxExtractedEntries; ++Index) {
    const std::u16string Name = Reader->EntryName(Index);
    Extract(Archive, Name, Dest, u"");
    if (Extract(Archive, Name, Dest, u"renamed")) {
      Require(fs::is_regular_file(platform::ToPath(Dest + u"renamed")), "an extraction reported is there");
    }
  }
  if (ExtractFileFromZip(Archive, ProgSession.IniFileName, Dest, ProgSession.IniFileName)) {
    platform::ReadProfileSection(platform::ToPath(Dest + ProgSession.IniFileName), u"Files");
  }
}

// Only the destination's folders and plain files directly inside the destination.
void RequireOnlyPlainFilesInDestination() {
  const std::set<fs::path> Folders{Outer() / "a", Outer() / "a" / "b", Destination()};
  for (const auto& Entry : fs::recursive_directory_iterator(Outer())) {
    const fs::file_status Status = Entry.symlink_status();
    if (Folders.count(Entry.path())) {
      Require(fs::is_directory(Status), "the destination's folders stay folders");
    } else {
      Require(Entry.path().parent_path() == Destination(), "nothing is written outside the destination folder");
      Require(fs::is_regular_file(Status), "only plain files are extracted");
    }
  }
}

}  // namespace

void ExtractAndCheck(const fs::path& Archive) {
  std::error_code Ignored;
  fs::remove_all(Outer(), Ignored);
  fs::create_directories(Destination());
  ExtractEverything(platform::FromPath(Archive), platform::FromPath(Destination()) + u'/');
  RequireOnlyPlainFilesInDestination();
}

}  // namespace fuzzsupport
