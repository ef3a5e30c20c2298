#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

namespace platform {

enum class FileAccess {
  Read,       // existing file, read only
  ReadWrite,  // existing file, read and write
  Create,     // create, or empty an existing one; read and write
};

enum class SeekFrom { Begin, Current, End };

// A file held open without sharing: an exclusive advisory lock is taken on opening, so a
// second opening (in this or another process) fails instead of reading or truncating it.
// Failing operations return -1 (or a non-zero error) and leave the errno value in LastError().
class ExclusiveFile {
 public:
  ExclusiveFile() = default;
  ExclusiveFile(const ExclusiveFile&) = delete;
  ExclusiveFile& operator=(const ExclusiveFile&) = delete;
  ExclusiveFile(ExclusiveFile&& Other) noexcept;
  ExclusiveFile& operator=(ExclusiveFile&& Other) noexcept;
  ~ExclusiveFile();

  // 0 on success, else the error. A folder cannot be opened; a file that someone else
  // holds is neither opened nor changed.
  int Open(const std::filesystem::path& Path, FileAccess Access);
  void Close() noexcept;
  bool IsOpen() const { return FHandle >= 0; }

  std::int64_t Read(void* Buffer, std::int64_t Count);
  std::int64_t Write(const void* Buffer, std::int64_t Count);
  std::int64_t Seek(std::int64_t Offset, SeekFrom Origin);
  std::int64_t Size();
  bool Truncate(std::int64_t NewSize);
  int LastError() const { return FLastError; }

 private:
  int Fail();

  int FHandle = -1;
  int FLastError = 0;
};

// The system's own text for an error number.
std::string SystemErrorMessage(int Error);

// The text that messages insert for an error of ExclusiveFile: the system's own, unless the
// program has set a wording of its own.
std::string FileErrorText(int Error);
using TFileErrorWording = std::string (*)(int Error);
void SetFileErrorWording(TFileErrorWording Wording);

}  // namespace platform
