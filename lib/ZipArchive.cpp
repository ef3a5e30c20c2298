#include "lib/ZipArchive.h"

#include <fcntl.h>
#include <unistd.h>
#include <zip.h>

#include <array>
#include <cerrno>
#include <fstream>
#include <string_view>
#include <system_error>

#include "cipher/stream/FileStream.h"
#include "cipher/stream/StreamError.h"
#include "lib/CryptoConsts.h"
#include "lib/MessageFormat.h"
#include "lib/ZipNameFlags.h"
#include "platform/ExclusiveFile.h"
#include "platform/Utf16.h"
#include "platform/WriteAll.h"

namespace {

// End-of-central-directory record of an archive without entries.
constexpr std::string_view EmptyZipArchive{"PK\x05\x06\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 22};

constexpr std::size_t ExtractChunkSize = 64 * 1024;
// zlib's default level: libzip's own default (9) is several times slower for a few per cent.
constexpr zip_uint32_t DeflateLevel = 6;

[[noreturn]] void RaiseNotWritten(const std::filesystem::path& FileName, std::string_view Reason) {
  throw EFCreateError(
      platform::ToUtf8(FormatMessage(SFileNotWritten, {platform::FromPath(FileName), platform::FromUtf8(Reason)})));
}

void WriteEmptyZipFile(const std::filesystem::path& FileName) {
  std::ofstream Out(FileName, std::ios::binary | std::ios::trunc);
  Out.write(EmptyZipArchive.data(), static_cast<std::streamsize>(EmptyZipArchive.size()));
  Out.close();
  if (!Out) RaiseNotWritten(FileName, platform::FileErrorText(errno));
}

// Fails with the reading error of the stream classes when a source cannot be opened.
void CheckReadable(const std::filesystem::path& SourceFile) {
  TFileStream Probe(platform::FromPath(SourceFile), TFileMode::fmOpenRead);
}

class TZipWriter {
 public:
  explicit TZipWriter(const std::filesystem::path& FileName) : FFileName(FileName) {
    int Error = 0;
    FArchive = zip_open(FileName.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &Error);
    if (FArchive == nullptr) {
      zip_error_t Detail;
      zip_error_init_with_code(&Detail, Error);
      const std::string Reason = zip_error_strerror(&Detail);
      zip_error_fini(&Detail);
      RaiseNotWritten(FileName, Reason);
    }
  }
  ~TZipWriter() {
    if (FArchive != nullptr) zip_discard(FArchive);
  }
  TZipWriter(const TZipWriter&) = delete;
  TZipWriter& operator=(const TZipWriter&) = delete;

  void Add(const TZipEntrySource& Entry) {
    CheckReadable(Entry.SourceFile);
    zip_source_t* Source = zip_source_file(FArchive, Entry.SourceFile.c_str(), 0, -1);
    if (Source == nullptr) Fail();
    const zip_int64_t Index =
        zip_file_add(FArchive, platform::ToUtf8(Entry.EntryName).c_str(), Source, ZIP_FL_ENC_UTF_8);
    if (Index < 0) {
      zip_source_free(Source);
      if (zip_error_code_zip(zip_get_error(FArchive)) == ZIP_ER_EXISTS) {
        RaiseNotWritten(FFileName, platform::ToUtf8(FormatMessage(SEntryNameTwice, {Entry.EntryName})));
      }
      Fail();
    }
    if (zip_set_file_compression(FArchive, static_cast<zip_uint64_t>(Index), ZIP_CM_DEFLATE, DeflateLevel) != 0) {
      Fail();
    }
  }

  void Close() {
    if (zip_close(FArchive) != 0) Fail();
    FArchive = nullptr;
  }

 private:
  [[noreturn]] void Fail() const { RaiseNotWritten(FFileName, zip_strerror(FArchive)); }

  std::filesystem::path FFileName;
  zip_t* FArchive = nullptr;
};

// A file created beside its final name; it takes that name on Commit or is removed.
class TPendingFile {
 public:
  explicit TPendingFile(const std::filesystem::path& Target)
      : FTarget(Target), FTemporary((Target.parent_path() / ".sealwise-XXXXXX").string()) {
    FHandle = mkostemp(FTemporary.data(), O_CLOEXEC);
    if (FHandle < 0) RaiseNotWritten(FTarget, platform::FileErrorText(errno));
  }
  ~TPendingFile() {
    if (FHandle >= 0) close(FHandle);
    if (!FCommitted) unlink(FTemporary.c_str());
  }
  TPendingFile(const TPendingFile&) = delete;
  TPendingFile& operator=(const TPendingFile&) = delete;

  void Write(const char* Data, std::size_t Size) {
    if (!platform::WriteAll(FHandle, {Data, Size})) RaiseNotWritten(FTarget, platform::FileErrorText(errno));
  }

  void Commit() {
    const int Handle = FHandle;
    FHandle = -1;
    if (close(Handle) != 0 || rename(FTemporary.c_str(), FTarget.c_str()) != 0) {
      RaiseNotWritten(FTarget, platform::FileErrorText(errno));
    }
    FCommitted = true;
  }

 private:
  std::filesystem::path FTarget;
  std::string FTemporary;
  int FHandle = -1;
  bool FCommitted = false;
};

// Deflate gives at most 1032 bytes for one byte of compressed data.
constexpr zip_uint64_t MaxDeflateRatio = 1032;

// Whether the declared size can come out of the entry's compressed data in a file of FileSize.
bool IsPossibleSize(const zip_stat_t& Stat, std::uint64_t FileSize) {
  if (Stat.comp_size > FileSize) return false;
  if (Stat.comp_method == ZIP_CM_STORE) return Stat.size == Stat.comp_size;
  return Stat.comp_method != ZIP_CM_DEFLATE || Stat.size / MaxDeflateRatio <= Stat.comp_size;
}

struct TZipFileCloser {
  void operator()(zip_file_t* File) const { zip_fclose(File); }
};

}  // namespace

bool IsValidZipFile(const std::filesystem::path& FileName) { return TZipReader::Open(FileName) != nullptr; }

void WriteZipFile(const std::filesystem::path& FileName, const std::vector<TZipEntrySource>& Entries) {
  // libzip removes an archive without entries instead of writing it.
  if (Entries.empty()) return WriteEmptyZipFile(FileName);
  TZipWriter Writer(FileName);
  for (const TZipEntrySource& Entry : Entries) Writer.Add(Entry);
  Writer.Close();
  MarkZipNamesUtf8(FileName);
}

std::unique_ptr<TZipReader> TZipReader::Open(const std::filesystem::path& FileName) {
  std::error_code Error;
  // libzip takes an empty file for an empty archive; it is not one.
  if (!std::filesystem::is_regular_file(FileName, Error)) return nullptr;
  const std::uintmax_t FileSize = std::filesystem::file_size(FileName, Error);
  if (Error || FileSize == 0) return nullptr;
  int Code = 0;
  zip_t* Archive = zip_open(FileName.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &Code);
  if (Archive == nullptr) return nullptr;
  return std::unique_ptr<TZipReader>(new TZipReader(Archive, FileSize));
}

TZipReader::~TZipReader() { zip_discard(FArchive); }

std::size_t TZipReader::EntryCount() const { return static_cast<std::size_t>(zip_get_num_entries(FArchive, 0)); }

std::u16string TZipReader::EntryName(std::size_t Index) const {
  const char* Name = zip_get_name(FArchive, Index, ZIP_FL_ENC_GUESS);
  return Name == nullptr ? std::u16string{} : platform::FromUtf8(Name);
}

TExtractResult TZipReader::ExtractEntry(std::size_t Index, const std::filesystem::path& Target,
                                        std::uint64_t MaxSize) const {
  constexpr zip_uint64_t NeededStat = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD;
  zip_stat_t Stat;
  zip_stat_init(&Stat);
  if (zip_stat_index(FArchive, Index, 0, &Stat) != 0 || (Stat.valid & NeededStat) != NeededStat ||
      !IsPossibleSize(Stat, FFileSize)) {
    return TExtractResult::erDamaged;
  }
  if (Stat.size > MaxSize) return TExtractResult::erTooLarge;
  std::unique_ptr<zip_file_t, TZipFileCloser> Entry(zip_fopen_index(FArchive, Index, 0));
  if (!Entry) return TExtractResult::erDamaged;
  TPendingFile Output(Target);
  std::array<char, ExtractChunkSize> Buffer;
  std::uint64_t Total = 0;
  for (;;) {
    const zip_int64_t Done = zip_fread(Entry.get(), Buffer.data(), Buffer.size());
    if (Done < 0) return TExtractResult::erDamaged;
    if (Done == 0) break;
    Total += static_cast<std::uint64_t>(Done);
    if (Total > Stat.size) return TExtractResult::erDamaged;
    Output.Write(Buffer.data(), static_cast<std::size_t>(Done));
  }
  if (Total != Stat.size || zip_fclose(Entry.release()) != 0) return TExtractResult::erDamaged;
  Output.Commit();
  return TExtractResult::erExtracted;
}
