#pragma once
#include <cstdint>
#include <string>

#include "platform/IoResult.h"

namespace platform {

enum class SeekFrom { Begin, Current, End };

// An open file, owned: closed when the object goes. Reading and writing go on after interrupted
// and partial transfers. Every operation returns its error (TIoResult.Error, or the int), 0 on
// success.
class FileHandle {
 public:
  FileHandle() = default;
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  FileHandle(FileHandle&& Other) noexcept;
  FileHandle& operator=(FileHandle&& Other) noexcept;
  virtual ~FileHandle();

  void Close() noexcept;
  bool IsOpen() const { return FHandle >= 0; }
  int Descriptor() const { return FHandle; }

  // Count bytes, fewer only at the end of the file; a failure keeps the count read before it.
  TIoResult Read(void* Buffer, std::int64_t Count);
  // Count bytes; a short write keeps what was written and reports its length and the error.
  TIoResult Write(const void* Buffer, std::int64_t Count);
  // The new position.
  TIoResult Seek(std::int64_t Offset, SeekFrom Origin);
  TIoResult Size();
  // 0, or the error.
  int Truncate(std::int64_t NewSize);

 protected:
  // Takes over an open descriptor.
  void Adopt(int Handle) noexcept;

 private:
  int FHandle = -1;
};

// True for the error of a file that another operation holds (see ExclusiveFile, ReplacementFile).
bool IsInUseError(int Error);
// True for the error of a name that was free and has been taken meanwhile (ReplacementFile).
bool IsNameTakenError(int Error);
// The system's own text for an error number.
std::string SystemErrorMessage(int Error);

// The text that messages insert for a file error: the system's own, unless the program has set
// a wording of its own.
std::string FileErrorText(int Error);
using TFileErrorWording = std::string (*)(int Error);
void SetFileErrorWording(TFileErrorWording Wording);

}  // namespace platform
