/*
 * Writes and reads ZIP archives through libzip. Output in both directions, a new archive or an
 * extracted entry, goes to a pending file that takes its final name only on commit, so a failure
 * on the way leaves the target as it was. For writing, libzip works through a callback source on
 * top of that file, and the name flags are patched through the same handle before the commit. For
 * reading, an entry's declared size is weighed against the file size and the caller's limit before
 * anything is unpacked.
 */
#include "lib/ZipArchive.h"

#include <zip.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <string_view>

#include "cipher/stream/FileStream.h"
#include "cipher/stream/StreamError.h"
#include "lib/CryptoConsts.h"
#include "lib/MessageFormat.h"
#include "lib/ZipNameFlags.h"
#include "platform/FileSize.h"
#include "platform/ReplacementFile.h"
#include "platform/Utf16.h"

namespace {

// End-of-central-directory record of an archive without entries.
constexpr std::string_view EmptyZipArchive{"PK\x05\x06\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 22};

// Size of the stack buffer through which an entry is streamed, so that memory use does not grow
// with the entry.
constexpr std::size_t ExtractChunkSize = 64 * 1024;
// zlib's default level: libzip's own default (9) is several times slower for a few per cent.
constexpr zip_uint32_t DeflateLevel = 6;

[[noreturn]] void RaiseNotWritten(const std::filesystem::path& FileName, std::string_view Reason) {
  throw EFCreateError(
      platform::ToUtf8(FormatMessage(SFileNotWritten, {platform::FromPath(FileName), platform::FromUtf8(Reason)})));
}

// Fails with the reading error of the stream classes when a source cannot be opened.
void CheckReadable(const std::filesystem::path& SourceFile) {
  // Opening is the whole test. libzip reads the sources only in zip_close, where a failure would
  // surface as EFCreateError for the archive instead of an error about the source.
  TFileStream Probe(platform::FromPath(SourceFile), TFileMode::fmOpenRead);
}

// A file written beside its final name; it takes that name on Commit or is removed. A link at
// that name is replaced, so that nothing is written through it.
class TPendingFile {
 public:
  explicit TPendingFile(const std::filesystem::path& Target) : FTarget(Target) {
    if (const int Error = FFile.Open(Target, platform::TargetLink::Replace)) Fail(Error);
  }
  TPendingFile(const TPendingFile&) = delete;
  TPendingFile& operator=(const TPendingFile&) = delete;

  // Lent to libzip's target and to the stream that patches the flags; ownership stays here.
  platform::FileHandle& File() { return FFile; }
  const std::filesystem::path& Target() const { return FTarget; }

  void Write(const char* Data, std::size_t Size) {
    if (const int Error = FFile.Write(Data, static_cast<std::int64_t>(Size)).Error) Fail(Error);
  }

  void Commit() {
    if (const int Error = FFile.Commit()) Fail(Error);
  }

 private:
  // Names the final target in the message, not the file beside it that is being written.
  [[noreturn]] void Fail(int Error) const { RaiseNotWritten(FTarget, platform::FileErrorText(Error)); }

  std::filesystem::path FTarget;
  platform::ReplacementFile FFile;
};

// libzip's view of a pending file: a new archive written there (it never reads an old one).
class TZipTarget {
 public:
  // FError keeps the cause of the last failed command until libzip asks for it with
  // ZIP_SOURCE_ERROR.
  explicit TZipTarget(TPendingFile& Target) : FFile(Target.File()) { zip_error_init(&FError); }
  ~TZipTarget() { zip_error_fini(&FError); }
  TZipTarget(const TZipTarget&) = delete;
  TZipTarget& operator=(const TZipTarget&) = delete;

  // State is the pointer given to zip_source_function_create, so the object must not move or die
  // while libzip holds the source.
  static zip_int64_t Callback(void* State, void* Data, zip_uint64_t Length, zip_source_cmd_t Command) {
    return static_cast<TZipTarget*>(State)->Run(Data, Length, Command);
  }

 private:
  zip_int64_t Run(void* Data, zip_uint64_t Length, zip_source_cmd_t Command) {
    switch (Command) {
      case ZIP_SOURCE_SUPPORTS:
        // libzip accepts a source as writable only if the reading commands are announced too.
        // Those without a case of their own end in the default branch, as there is nothing to
        // read.
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL,
                                              ZIP_SOURCE_BEGIN_WRITE, ZIP_SOURCE_COMMIT_WRITE,
                                              ZIP_SOURCE_ROLLBACK_WRITE, ZIP_SOURCE_WRITE, ZIP_SOURCE_SEEK_WRITE,
                                              ZIP_SOURCE_TELL_WRITE, ZIP_SOURCE_REMOVE, -1);
      // libzip takes this pair, a read error with ENOENT, for a file that does not exist; another
      // system error would make opening fail.
      case ZIP_SOURCE_STAT:
        // No archive to read: libzip starts a new one.
        return Failed(ZIP_ER_READ, ENOENT);
      case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&FError, Data, Length);
      // Nothing to do for these: the pending file is already open, WriteZipFile commits it after
      // patching the flags, and its owner removes it when the work is abandoned.
      case ZIP_SOURCE_BEGIN_WRITE:
      case ZIP_SOURCE_COMMIT_WRITE:
      case ZIP_SOURCE_ROLLBACK_WRITE:
      case ZIP_SOURCE_REMOVE:
      case ZIP_SOURCE_FREE:
        return 0;
      case ZIP_SOURCE_WRITE: {
        const platform::TIoResult Done = FFile.Write(Data, static_cast<std::int64_t>(Length));
        return Done.Error == 0 ? Done.Value : Failed(ZIP_ER_WRITE, Done.Error);
      }
      case ZIP_SOURCE_SEEK_WRITE:
        return Seek(Data, Length);
      case ZIP_SOURCE_TELL_WRITE:
        // A seek by zero moves nothing and reports the current position.
        return Position(FFile.Seek(0, platform::SeekFrom::Current));
      default:
        return Failed(ZIP_ER_OPNOTSUPP, 0);
    }
  }

  zip_int64_t Seek(void* Data, zip_uint64_t Length) {
    // Gives null and sets FError when Length is too small for the argument structure.
    const auto* Args = ZIP_SOURCE_GET_ARGS(zip_source_args_seek_t, Data, Length, &FError);
    if (Args == nullptr) return -1;
    const platform::SeekFrom Origin = Args->whence == SEEK_SET   ? platform::SeekFrom::Begin
                                      : Args->whence == SEEK_CUR ? platform::SeekFrom::Current
                                                                 : platform::SeekFrom::End;
    // libzip expects 0 for a successful seek, not the new position.
    return Position(FFile.Seek(Args->offset, Origin)) < 0 ? -1 : 0;
  }

  zip_int64_t Position(platform::TIoResult At) { return At.Error == 0 ? At.Value : Failed(ZIP_ER_SEEK, At.Error); }

  zip_int64_t Failed(int ZipError, int SystemError) {
    zip_error_set(&FError, ZipError, SystemError);
    return -1;
  }

  platform::FileHandle& FFile;
  zip_error_t FError;
};

// Owns the libzip handle of one new archive. Add only registers an entry; its data are read,
// compressed and written in Close, so the source files must stay in place until then.
class TZipWriter {
 public:
  explicit TZipWriter(TPendingFile& Target) : FFileName(Target.Target()), FTarget(Target) {
    zip_error_t Error;
    zip_error_init(&Error);
    zip_source_t* Source = zip_source_function_create(&TZipTarget::Callback, &FTarget, &Error);
    if (Source != nullptr) FArchive = zip_open_from_source(Source, ZIP_CREATE | ZIP_TRUNCATE, &Error);
    if (FArchive == nullptr) {
      // zip_open_from_source takes the source over only on success, so after a failure it is still
      // ours to free.
      if (Source != nullptr) zip_source_free(Source);
      // Copied before zip_error_fini, which frees the text that zip_error_strerror points to.
      const std::string Reason = zip_error_strerror(&Error);
      zip_error_fini(&Error);
      RaiseNotWritten(FFileName, Reason);
    }
    zip_error_fini(&Error);
  }
  ~TZipWriter() {
    // Runs while FTarget still exists, since libzip may send it last commands such as
    // ZIP_SOURCE_FREE.
    if (FArchive != nullptr) zip_discard(FArchive);
  }
  TZipWriter(const TZipWriter&) = delete;
  TZipWriter& operator=(const TZipWriter&) = delete;

  void Add(const TZipEntrySource& Entry) {
    CheckReadable(Entry.SourceFile);
    // Start 0 and length -1 take the whole file.
    zip_source_t* Source = zip_source_file(FArchive, platform::Utf8FromPath(Entry.SourceFile).c_str(), 0, -1);
    if (Source == nullptr) Fail();
    const zip_int64_t Index =
        zip_file_add(FArchive, platform::ToUtf8(Entry.EntryName).c_str(), Source, ZIP_FL_ENC_UTF_8);
    if (Index < 0) {
      zip_source_free(Source);
      // Without an overwrite flag libzip refuses a second entry of the same name; that case gets a
      // message naming the entry.
      if (zip_error_code_zip(zip_get_error(FArchive)) == ZIP_ER_EXISTS) {
        RaiseNotWritten(FFileName, platform::ToUtf8(FormatMessage(SEntryNameTwice, {Entry.EntryName})));
      }
      Fail();
    }
    // The source belongs to the archive by now, so a failure here must not free it.
    if (zip_set_file_compression(FArchive, static_cast<zip_uint64_t>(Index), ZIP_CM_DEFLATE, DeflateLevel) != 0) {
      Fail();
    }
  }

  void Close() {
    // A successful zip_close frees the handle. After a failure it stays valid, so that Fail can
    // read its error and the destructor can discard it.
    if (zip_close(FArchive) != 0) Fail();
    FArchive = nullptr;
  }

 private:
  [[noreturn]] void Fail() const { RaiseNotWritten(FFileName, zip_strerror(FArchive)); }

  std::filesystem::path FFileName;
  TZipTarget FTarget;
  zip_t* FArchive = nullptr;
};

// Deflate gives at most 1032 bytes for one byte of compressed data.
constexpr zip_uint64_t MaxDeflateRatio = 1032;

// Whether the declared size can come out of the entry's compressed data in a file of FileSize.
bool IsPossibleSize(const zip_stat_t& Stat, std::uint64_t FileSize) {
  // The compressed data lie inside the file and cannot be larger than it.
  if (Stat.comp_size > FileSize) return false;
  if (Stat.comp_method == ZIP_CM_STORE) return Stat.size == Stat.comp_size;
  // Dividing avoids the overflow that comp_size * 1032 could give. Rounding down lets slightly
  // more through: for 1000 compressed bytes a size of 1033031 passes (quotient 1000), 1033032 does
  // not (1001). Methods other than store and deflate are not bounded here.
  return Stat.comp_method != ZIP_CM_DEFLATE || Stat.size / MaxDeflateRatio <= Stat.comp_size;
}

struct TZipFileCloser {
  void operator()(zip_file_t* File) const { zip_fclose(File); }
};

}  // namespace

bool IsValidZipFile(const std::filesystem::path& FileName) { return TZipReader::Open(FileName) != nullptr; }

void WriteZipFile(const std::filesystem::path& FileName, const std::vector<TZipEntrySource>& Entries) {
  // Declared before the writer, which keeps a reference to its handle.
  TPendingFile Target(FileName);
  if (Entries.empty()) {
    // libzip writes nothing for an archive without entries.
    Target.Write(EmptyZipArchive.data(), EmptyZipArchive.size());
  } else {
    TZipWriter Writer(Target);
    for (const TZipEntrySource& Entry : Entries) Writer.Add(Entry);
    Writer.Close();
    // Needs the central directory that Close has just written. Patching before the commit means
    // that the archive does not appear under its final name without the flags.
    TFileStream Archive(platform::FromPath(FileName), Target.File());
    MarkZipNamesUtf8(Archive, FileName);
  }
  Target.Commit();
}

std::unique_ptr<TZipReader> TZipReader::Open(const std::filesystem::path& FileName) {
  // libzip takes an empty file for an empty archive; it is not one.
  const std::int64_t FileSize = platform::FileSize(FileName);
  // A negative size is refused as well, so the cast to unsigned below keeps the value.
  if (FileSize <= 0) return nullptr;
  int Code = 0;
  zip_t* Archive = zip_open(platform::Utf8FromPath(FileName).c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &Code);
  if (Archive == nullptr) return nullptr;
  // The constructor is private, out of reach of std::make_unique.
  return std::unique_ptr<TZipReader>(new TZipReader(Archive, static_cast<std::uint64_t>(FileSize)));
}

TZipReader::~TZipReader() { zip_discard(FArchive); }

std::size_t TZipReader::EntryCount() const { return static_cast<std::size_t>(zip_get_num_entries(FArchive, 0)); }

bool TZipReader::IsLink(std::size_t Index) const {
  // The file type in the high half of the external attributes, as archivers on Unix store it.
  constexpr zip_uint32_t UnixTypeMask = 0170000;
  constexpr zip_uint32_t UnixLink = 0120000;
  zip_uint8_t System = 0;
  zip_uint32_t Attributes = 0;
  // A mode of 0120777 in the high half masks to 0120000, a link; 0100644 masks to 0100000, a
  // regular file. Unreadable attributes or another host system count as no link.
  return zip_file_get_external_attributes(FArchive, Index, 0, &System, &Attributes) == 0 && System == ZIP_OPSYS_UNIX &&
         ((Attributes >> 16) & UnixTypeMask) == UnixLink;
}

std::u16string TZipReader::EntryName(std::size_t Index) const {
  // libzip hands the name out as UTF-8 however it is stored; an index out of range gives null and
  // so an empty name.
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
  // Created only once the entry has opened; each return before Commit drops it again.
  TPendingFile Output(Target);
  std::array<char, ExtractChunkSize> Buffer;
  std::uint64_t Total = 0;
  for (;;) {
    const zip_int64_t Done = zip_fread(Entry.get(), Buffer.data(), Buffer.size());
    if (Done < 0) return TExtractResult::erDamaged;
    if (Done == 0) break;
    Total += static_cast<std::uint64_t>(Done);
    // The declared size may be false. Stopping before the write keeps the output within Stat.size
    // and thereby within MaxSize.
    if (Total > Stat.size) return TExtractResult::erDamaged;
    Output.Write(Buffer.data(), static_cast<std::size_t>(Done));
  }
  // release() keeps the deleter from closing the entry a second time; the explicit call is needed
  // to see the result, which the deleter drops.
  if (Total != Stat.size || zip_fclose(Entry.release()) != 0) return TExtractResult::erDamaged;
  Output.Commit();
  return TExtractResult::erExtracted;
}
