#pragma once
#include <cstddef>
#include <cstdint>

namespace platform {

// An output file's bytes mapped for writing, so that several threads write their parts of it side
// by side, without the lock on the file that each of their write calls would take in turn. A page
// that the system cannot provide (a failing disk, a file system without room where Reserve could
// not reserve it) makes CopyInto fail, never the process.
// Windows: SetFileInformationByHandle(FileEndOfFileInfo) for the size (it allocates the space),
// CreateFileMappingW(PAGE_READWRITE) and MapViewOfFile(FILE_MAP_WRITE); Reserve has nothing left
// to do; CopyInto catches EXCEPTION_IN_PAGE_ERROR with __try/__except around the copy.
class MappedOutput {
 public:
  MappedOutput() = default;
  MappedOutput(const MappedOutput&) = delete;
  MappedOutput& operator=(const MappedOutput&) = delete;
  ~MappedOutput();

  // Sets the size of the open file Handle (not owned) to Size bytes and maps them: 0, or the error.
  int Open(int Handle, std::int64_t Size);
  // Takes the disk space for Count bytes at Offset before they are written, so that a full disk
  // shows here: 0, or the error (ENOSPC, EFBIG); 0 where the file system cannot reserve.
  int Reserve(std::int64_t Offset, std::int64_t Count);
  // Copies Count bytes to Offset of the file, from any thread: 0, or EIO when the system could
  // not provide a page.
  int CopyInto(std::int64_t Offset, const void* Data, std::size_t Count);

 private:
  int FHandle = -1;
  std::uint8_t* FBytes = nullptr;
  std::size_t FSize = 0;
};

}  // namespace platform
