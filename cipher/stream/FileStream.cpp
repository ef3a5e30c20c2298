/*
 * Adapts a platform file handle to the stream interface. All transfers go through FFile, which
 * points either at the file opened and owned here or at a handle lent by the caller. Platform
 * error codes from opening, reading, writing and resizing become exceptions whose text names the
 * file.
 */
#include "cipher/stream/FileStream.h"

#include <string>

#include "cipher/stream/FileErrorMessage.h"
#include "cipher/stream/StreamConsts.h"
#include "cipher/stream/StreamError.h"
#include "platform/Utf16.h"

namespace {

platform::FileAccess AccessFor(TFileMode Mode) {
  switch (Mode) {
    case TFileMode::fmOpenRead:
      return platform::FileAccess::Read;
    case TFileMode::fmOpenReadWrite:
      return platform::FileAccess::ReadWrite;
    case TFileMode::fmCreate:
      return platform::FileAccess::Create;
  }
  return platform::FileAccess::Read;
}

platform::SeekFrom OriginFor(TSeekOrigin Origin) {
  switch (Origin) {
    case TSeekOrigin::soBeginning:
      return platform::SeekFrom::Begin;
    case TSeekOrigin::soCurrent:
      return platform::SeekFrom::Current;
    case TSeekOrigin::soEnd:
      return platform::SeekFrom::End;
  }
  return platform::SeekFrom::Begin;
}

// The caller picks the exception type. These types carry only the text, so the code survives only
// in the wording made from it.
template <typename Error>
[[noreturn]] void Raise(const char* Format, const std::u16string& FileName, int Code) {
  throw Error(FileErrorMessage(Format, FileName, Code));
}

}  // namespace

void RaiseCreateError(const std::u16string& FileName, int Error) {
  Raise<EFCreateError>(SFCreateError, FileName, Error);
}

// FOwnFile is declared before FFile and so initialised first; swapping the two members would have
// FFile take its pointer from an unset owner.
TFileStream::TFileStream(const std::u16string& FileName, TFileMode Mode)
    : FFileName(FileName), FOwnFile(std::make_unique<platform::ExclusiveFile>()), FFile(FOwnFile.get()) {
  // When this raises, the stream's destructor does not run, but the members already built are
  // destroyed, which frees the file object.
  if (const int Code = FOwnFile->Open(platform::ToPath(FileName), AccessFor(Mode)); Code != 0) {
    if (Mode == TFileMode::fmCreate) RaiseCreateError(FileName, Code);
    Raise<EFOpenError>(SFOpenError, FileName, Code);
  }
}

// FOwnFile stays null, so destroying the stream leaves File alone; File must outlive the stream.
TFileStream::TFileStream(const std::u16string& FileName, platform::FileHandle& File)
    : FFileName(FileName), FFile(&File) {}

std::int64_t TFileStream::Read(void* Buffer, std::int64_t Count) {
  if (Count <= 0) return 0;
  // A count short of the request is returned as it is; ReadBuffer is what turns it into an error.
  const platform::TIoResult Done = FFile->Read(Buffer, Count);
  if (Done.Error != 0) Raise<EStreamError>(SReadError, FFileName, Done.Error);
  return Done.Value;
}

std::int64_t TFileStream::Write(const void* Buffer, std::int64_t Count) {
  if (Count <= 0) return 0;
  const platform::TIoResult Done = FFile->Write(Buffer, Count);
  if (Done.Error != 0) Raise<EStreamError>(SWriteError, FFileName, Done.Error);
  return Done.Value;
}

std::int64_t TFileStream::Seek(std::int64_t Offset, TSeekOrigin Origin) {
  return FFile->Seek(Offset, OriginFor(Origin)).Value;
}

std::int64_t TFileStream::Size() { return FFile->Size().Value; }

void TFileStream::SetSize(std::int64_t NewSize) {
  // Truncate returns 0 on success; a failed resize is reported with the text for writing.
  if (const int Error = FFile->Truncate(NewSize)) Raise<EStreamError>(SWriteError, FFileName, Error);
}
