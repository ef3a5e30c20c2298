/*
 * Packs files into a zip archive under their bare names, looks names up in it and extracts single
 * entries into a folder. Names are compared trimmed and in upper case throughout, so a list in
 * which two files would share an entry name is refused before anything is written. Extraction
 * finds the entry, makes sure of the folder, reduces the stored name to its last part, and only
 * then writes and perhaps renames. Problems the user can act on are shown as dialogs, and the
 * functions return false.
 */
#include "lib/ArchiveBundling.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <system_error>

#include "lib/CryptoConsts.h"
#include "lib/FileNameText.h"
#include "lib/MessageDialogService.h"
#include "lib/MessageFormat.h"
#include "lib/TextCase.h"
#include "lib/ZipArchive.h"
#include "platform/FileExists.h"
#include "platform/FileIdentity.h"
#include "platform/RemoveFile.h"
#include "platform/Utf16.h"

namespace {

// Both sides of a comparison must go through this; text that skips it matches only by chance.
std::u16string ComparableName(std::u16string_view Name) { return UpperCaseText(TrimText(Name)); }

using platform::FileExists;

// Offers to create a missing folder. False when it is still missing: the user declined, or it
// could not be created (which is reported).
bool EnsureFolder(const std::u16string& Folder) {
  const std::filesystem::path Path = platform::ToPath(Folder);
  if (platform::DirectoryExists(Path)) return true;
  if (!Confirm(std::u16string(SDirNotExistsCreate))) return false;
  std::error_code Error;
  std::filesystem::create_directories(Path, Error);
  // What counts is whether the folder exists now, not the error code, so a folder that something
  // else created in the meantime is accepted.
  if (!platform::DirectoryExists(Path)) {
    ShowError(std::u16string(SDirNotCreated));
    return false;
  }
  return true;
}

// Wanted must already have gone through ComparableName, as only the stored names are converted
// here. When several entries match, the first one in the archive wins.
std::optional<std::size_t> FindEntry(const TZipReader& Archive, const std::u16string& Wanted) {
  for (std::size_t Index = 0; Index < Archive.EntryCount(); ++Index) {
    if (ComparableName(Archive.EntryName(Index)) == Wanted) return Index;
  }
  return std::nullopt;
}

// The file-name part of a stored entry name, or nothing when that would not name a file
// inside the destination folder.
std::optional<std::u16string> SafeEntryFileName(std::u16string_view EntryName) {
  std::u16string Name = ExtractEntryFileName(EntryName);
  // "../../a.txt" is cut to "a.txt" and accepted. "a/.." leaves "..", which would name a folder,
  // and a name ending in a delimiter leaves nothing.
  if (Name.empty() || Name == u"." || Name == u"..") return std::nullopt;
  return Name;
}

// "16 MiB", "1 GiB": a limit as the user reads it.
std::u16string SizeText(std::uint64_t Bytes) {
  constexpr std::uint64_t MiB = std::uint64_t{1} << 20;
  constexpr std::uint64_t GiB = std::uint64_t{1} << 30;
  // A unit is used only when it divides the limit evenly: 1536 MiB is not a whole number of GiB
  // and reads "1536 MiB", and 1000 reads "1000 Bytes".
  if (Bytes >= GiB && Bytes % GiB == 0) return platform::FromUtf8(std::to_string(Bytes / GiB)) + u" GiB";
  if (Bytes >= MiB && Bytes % MiB == 0) return platform::FromUtf8(std::to_string(Bytes / MiB)) + u" MiB";
  return platform::FromUtf8(std::to_string(Bytes)) + u" Bytes";
}

// Gives the extracted file its new name; the extracted file stays when the copy fails.
void RenameExtracted(const std::u16string& Extracted, const std::u16string& Renamed) {
  // When both names lead to the same file there is nothing to copy, and removing the old name
  // afterwards would delete the only copy.
  if (platform::IsSameFile(platform::ToPath(Extracted), platform::ToPath(Renamed))) return;
  if (CopyFileTo(Extracted, Renamed, false)) platform::RemoveFile(platform::ToPath(Extracted));
}

}  // namespace

bool IsFileListRefused(const std::vector<std::u16string>& FileList) {
  std::map<std::u16string, const std::u16string*> Seen;
  for (const std::u16string& File : FileList) {
    const std::u16string Name = ExtractFileName(TrimText(File));
    // Extraction splits stored names at a backslash too, so a file called "a\b.txt" would come
    // back as "b.txt".
    if (Name.find(u'\\') != std::u16string::npos) {
      ShowError(FormatMessage(SBackslashInEntryName, {File}));
      return true;
    }
    // emplace leaves an existing key alone, so Earlier still points to the first file of that name
    // and the message can show both paths. The stored pointers refer to FileList, which outlives
    // the map.
    const auto [Earlier, Added] = Seen.emplace(ComparableName(Name), &File);
    if (!Added) {
      ShowError(FormatMessage(SSameEntryName, {*Earlier->second, File}));
      return true;
    }
  }
  return false;
}

bool IsSameEntryName(std::u16string_view First, std::u16string_view Second) {
  return ComparableName(First) == ComparableName(Second);
}

bool AddFileToZip(const std::u16string& ZipFileName, const std::vector<std::u16string>& FileList) {
  if (IsFileListRefused(FileList)) return false;
  const std::u16string ZipName = TrimText(ZipFileName);
  const std::u16string lsZipDir = IncludeTrailingPathDelimiter(ExtractFileDir(ZipName));
  if (!EnsureFolder(lsZipDir)) return false;
  // An existing file that is not a valid archive is left as it is instead of being written over.
  if (FileExists(ZipName) && !IsValidZipFile(platform::ToPath(ZipName))) {
    ShowError(std::u16string(SInvalidArchiveFile));
    return false;
  }
  std::vector<TZipEntrySource> Entries;
  for (const std::u16string& File : FileList) {
    const std::u16string Path = TrimText(File);
    Entries.push_back({ExtractFileName(Path), platform::ToPath(Path)});
  }
  WriteZipFile(platform::ToPath(ZipName), Entries);
  bool Found = false;
  for (const TZipEntrySource& Entry : Entries) {
    // Each name is looked up in the finished archive and the first one missing ends the loop. An
    // empty list leaves Found false.
    Found = IsFileInZip(ZipFileName, Entry.EntryName);
    if (!Found) break;
  }
  return Found;
}

bool IsFileInZip(const std::u16string& ZipFileName, const std::u16string& FileName) {
  // A folder in FileName is dropped, but the stored names are compared whole: "x/a.txt" looks for
  // "A.TXT" and does not match an entry stored as "x/a.txt". Entries from AddFileToZip carry no
  // folder.
  const std::u16string Wanted = ExtractEntryFileName(ComparableName(FileName));
  const auto Archive = TZipReader::Open(platform::ToPath(TrimText(ZipFileName)));
  return Archive && FindEntry(*Archive, Wanted).has_value();
}

bool ExtractFileFromZip(const std::u16string& ZipFileName, const std::u16string& FileName,
                        const std::u16string& ADestDir, const std::u16string& NewName, std::uint64_t MaxSize) {
  const std::u16string DestDir = IncludeTrailingPathDelimiter(TrimText(ADestDir));
  // Unlike in IsFileInZip, the whole name is compared here, folders included.
  const std::u16string Wanted = ComparableName(FileName);
  const std::u16string Renamed = TrimText(NewName);
  const auto Archive = TZipReader::Open(platform::ToPath(TrimText(ZipFileName)));
  if (!Archive) {
    ShowError(std::u16string(SInvalidArchiveFile));
    return false;
  }
  const auto Index = FindEntry(*Archive, Wanted);
  // A missing entry returns false without a dialog, and before the user could be asked to create a
  // folder for nothing.
  if (!Index) return false;
  if (!EnsureFolder(DestDir)) return false;
  const std::u16string EntryName = Archive->EntryName(*Index);
  const auto EntryFileName = SafeEntryFileName(EntryName);
  // A link entry is refused as well, since extracting it could leave something other than a plain
  // file. The message depends on which test failed: no usable name comes first, then the link.
  if (!EntryFileName || Archive->IsLink(*Index)) {
    ShowError(FormatMessage(EntryFileName ? SEntryIsLink : SEntryNamesNoFile, {EntryName}));
    return false;
  }
  // The stored name is used, not FileName, so the file gets the letter case it has in the archive.
  const std::u16string Extracted = DestDir + *EntryFileName;
  switch (Archive->ExtractEntry(*Index, platform::ToPath(Extracted), MaxSize)) {
    case TExtractResult::erExtracted:
      break;
    case TExtractResult::erTooLarge:
      ShowError(FormatMessage(SEntryTooLarge, {EntryName, SizeText(MaxSize)}));
      return false;
    case TExtractResult::erDamaged:
      ShowError(std::u16string(SInvalidArchiveFile));
      return false;
  }
  if (!FileExists(Extracted)) return false;
  if (!Renamed.empty()) RenameExtracted(Extracted, DestDir + Renamed);
  return true;
}
