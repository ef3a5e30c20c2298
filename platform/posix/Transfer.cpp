/*
 * Does one read or write, at the file position or at a given offset, and repeats it only when a
 * signal interrupted it. The count moved may be less than Count, so callers that need all of it
 * must loop.
 */
#include "platform/Transfer.h"

#include <unistd.h>

#include <cerrno>

namespace platform {
namespace {

TIoResult Outcome(ssize_t Moved) { return Moved < 0 ? TIoResult{0, errno} : TIoResult{Moved, 0}; }

}  // namespace

TIoResult ReadOnce(int Handle, void* Buffer, std::int64_t Count, std::int64_t Offset) {
  const auto Size = static_cast<std::size_t>(Count);
  ssize_t Got = 0;
  // AtPosition selects read, which advances the descriptor's position; any other offset goes to
  // pread, which leaves it alone.
  do Got = Offset == AtPosition ? ::read(Handle, Buffer, Size) : ::pread(Handle, Buffer, Size, Offset);
  while (Got < 0 && errno == EINTR);
  return Outcome(Got);
}

TIoResult WriteOnce(int Handle, const void* Buffer, std::int64_t Count, std::int64_t Offset) {
  const auto Size = static_cast<std::size_t>(Count);
  ssize_t Put = 0;
  do Put = Offset == AtPosition ? ::write(Handle, Buffer, Size) : ::pwrite(Handle, Buffer, Size, Offset);
  while (Put < 0 && errno == EINTR);
  return Outcome(Put);
}

}  // namespace platform
