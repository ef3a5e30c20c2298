#pragma once
#include <cstddef>
#include <cstdint>

namespace platform {

// An output file's bytes mapped for writing, so that several threads write their parts of it side
// by side, without the lock on the file that each of their write calls would take in turn. The
// disk space is taken when the file is mapped, so that a full disk shows there; a page that the
// system still cannot provide (a failing disk, a file system that cannot reserve space) makes
// CopyInto fail, never the process.
// Windows: the size is set, which takes the space, and CopyInto writes at its offset: a copy into
// a view whose page the system cannot provide raises EXCEPTION_IN_PAGE_ERROR, which only
// structured exception handling catches, and the compiler has none.
class MappedOutput {
 public:
  MappedOutput() = default;
  MappedOutput(const MappedOutput&) = delete;
  MappedOutput& operator=(const MappedOutput&) = delete;
  ~MappedOutput();

  // Sets the size of the open file Handle (not owned) to Size bytes, takes their disk space where
  // the file system can, and maps them: 0, or the error (ENOSPC, EFBIG, ...).
  int Open(int Handle, std::int64_t Size);
  // Copies Count bytes to Offset of the file, from any thread: 0, or EIO when the system could
  // not provide a page. The whole pages it fills leave the process's memory (they stay in the
  // file's cache), so that the process holds only the pages being written.
  // Windows: VirtualUnlock on the filled pages takes them out of the working set.
  int CopyInto(std::int64_t Offset, const void* Data, std::size_t Count);

 private:
  int FHandle = -1;
  std::uint8_t* FBytes = nullptr;
  std::size_t FSize = 0;
};

}  // namespace platform
