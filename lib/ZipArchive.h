#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct zip;

// Entries larger than this are not extracted (a hostile archive must not fill the disk).
inline constexpr std::uint64_t MaxExtractedEntrySize = std::uint64_t{1} << 30;

enum class TExtractResult { erExtracted, erDamaged, erTooLarge };

struct TZipEntrySource {
  std::u16string EntryName;
  std::filesystem::path SourceFile;
};

// True when the file exists, is not empty and opens as a consistent ZIP archive.
bool IsValidZipFile(const std::filesystem::path& FileName);

// Writes a new archive in place of FileName: one deflated entry per source, in order, with UTF-8
// names and the UTF-8 flag. Throws EFOpenError for a source that cannot be read and
// EFCreateError when the archive cannot be written.
void WriteZipFile(const std::filesystem::path& FileName, const std::vector<TZipEntrySource>& Entries);

// Read access to a consistency-checked archive.
class TZipReader {
 public:
  // Null when the file is not a valid archive.
  static std::unique_ptr<TZipReader> Open(const std::filesystem::path& FileName);
  ~TZipReader();
  TZipReader(const TZipReader&) = delete;
  TZipReader& operator=(const TZipReader&) = delete;

  std::size_t EntryCount() const;
  // The stored name (UTF-8, or CP437 when the flag is missing), as UTF-16. An archive whose
  // flagged name is not valid UTF-8 does not open.
  std::u16string EntryName(std::size_t Index) const;
  // Whether the entry is stored as a symbolic link (its data being where the link points).
  bool IsLink(std::size_t Index) const;
  // Streams the entry into Target, which is created or replaced only after the whole entry was
  // read with the declared size and checksum. An entry that declares more than MaxSize bytes is
  // not read (erTooLarge) unless its compressed data cannot give that size (erDamaged); throws
  // EFCreateError when Target cannot be written.
  TExtractResult ExtractEntry(std::size_t Index, const std::filesystem::path& Target,
                              std::uint64_t MaxSize = MaxExtractedEntrySize) const;

 private:
  TZipReader(zip* Archive, std::uint64_t FileSize) : FArchive(Archive), FFileSize(FileSize) {}
  zip* FArchive;
  std::uint64_t FFileSize;
};
