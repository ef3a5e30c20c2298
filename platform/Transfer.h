#pragma once
#include <cstdint>

#include "platform/IoResult.h"

namespace platform {

// The offset that makes a transfer use and advance the file's position instead.
inline constexpr std::int64_t AtPosition = -1;

// One system call reading or writing up to Count bytes at Offset (or AtPosition): the bytes moved,
// 0 at the end of the file, or the error. An interrupted call is made again.
TIoResult ReadOnce(int Handle, void* Buffer, std::int64_t Count, std::int64_t Offset);
TIoResult WriteOnce(int Handle, const void* Buffer, std::int64_t Count, std::int64_t Offset);

// Calls Step(Done, Left), which moves up to Left bytes after the first Done, until Count bytes have
// moved or a step fails or moves nothing; the error of that step is its own, or NothingMoved.
template <typename TStep>
TIoResult TransferAll(std::int64_t Count, int NothingMoved, TStep&& Step) {
  TIoResult Done;
  while (Done.Value < Count) {
    const TIoResult Moved = Step(Done.Value, Count - Done.Value);
    if (Moved.Error != 0 || Moved.Value == 0) {
      Done.Error = Moved.Error != 0 ? Moved.Error : NothingMoved;
      break;
    }
    Done.Value += Moved.Value;
  }
  return Done;
}

// Count bytes at Offset (or AtPosition); fewer only at the end of the file.
TIoResult ReadFully(int Handle, void* Buffer, std::int64_t Count, std::int64_t Offset);
// Count bytes at Offset (or AtPosition); ENOSPC when the system takes none.
TIoResult WriteFully(int Handle, const void* Buffer, std::int64_t Count, std::int64_t Offset);

}  // namespace platform
