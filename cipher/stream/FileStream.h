#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "cipher/stream/FileErrorMessage.h"
#include "cipher/stream/Stream.h"
#include "platform/ExclusiveFile.h"

enum class TFileMode {
  fmOpenRead,       // existing file, read only
  fmOpenReadWrite,  // existing file, read and write
  fmCreate,         // create, or empty an existing file; read and write
};

// A file opened under a lock that readers share and a writer holds alone. Opening failures
// raise EFOpenError (fmOpen...) or EFCreateError (fmCreate) with the full path and the error text.
class TFileStream : public TStream {
 public:
  TFileStream(const std::u16string& FileName, TFileMode Mode);
  // A stream over a file opened elsewhere (not owned), FileName naming it in messages.
  TFileStream(const std::u16string& FileName, platform::FileHandle& File);

  std::int64_t Read(void* Buffer, std::int64_t Count) override;
  std::int64_t Write(const void* Buffer, std::int64_t Count) override;
  std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;
  std::int64_t Size() override;
  void SetSize(std::int64_t NewSize) override;

  const std::u16string& FileName() const { return FFileName; }
  // The open descriptor, for the positional transfers of the file operations.
  int Handle() const { return FFile->Descriptor(); }

 private:
  std::u16string FFileName;
  std::unique_ptr<platform::ExclusiveFile> FOwnFile;
  platform::FileHandle* FFile;
};

// EFCreateError for FileName, which cannot be created for the reason Error.
[[noreturn]] void RaiseCreateError(const std::u16string& FileName, int Error);
