#pragma once
#include <cstdint>
#include <string>

namespace platform {

enum class SeekFrom { Begin, Current, End };

// An open file, owned: closed when the object goes. Reading and writing go on after interrupted
// and partial transfers. Failing operations return -1 (false) and leave the errno value in
// LastError().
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

  std::int64_t Read(void* Buffer, std::int64_t Count);
  // A short write keeps what was written and returns its length; the error stays in LastError().
  std::int64_t Write(const void* Buffer, std::int64_t Count);
  std::int64_t Seek(std::int64_t Offset, SeekFrom Origin);
  std::int64_t Size();
  bool Truncate(std::int64_t NewSize);
  int LastError() const { return FLastError; }

 protected:
  // Takes over an open descriptor.
  void Adopt(int Handle) noexcept;
  // Keep the error for LastError(); Fail returns -1, SetError the error.
  int Fail();
  int SetError(int Error);

 private:
  int FHandle = -1;
  int FLastError = 0;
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
