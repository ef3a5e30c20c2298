/*
 * Repeats single system calls through TransferAll, moving buffer and offset on together.
 */
#include "platform/Transfer.h"

#include <cerrno>

namespace platform {
namespace {

// AtPosition must pass unchanged: after 100 bytes, -1 would otherwise become 99, a real offset.
std::int64_t OffsetAfter(std::int64_t Offset, std::int64_t Done) {
  return Offset == AtPosition ? Offset : Offset + Done;
}

}  // namespace

TIoResult ReadFully(int Handle, void* Buffer, std::int64_t Count, std::int64_t Offset) {
  auto* Out = static_cast<char*>(Buffer);
  // Moving nothing is the end of the file here, hence no error.
  return TransferAll(Count, 0, [&](std::int64_t Done, std::int64_t Left) {
    return ReadOnce(Handle, Out + Done, Left, OffsetAfter(Offset, Done));
  });
}

TIoResult WriteFully(int Handle, const void* Buffer, std::int64_t Count, std::int64_t Offset) {
  const auto* In = static_cast<const char*>(Buffer);
  return TransferAll(Count, ENOSPC, [&](std::int64_t Done, std::int64_t Left) {
    return WriteOnce(Handle, In + Done, Left, OffsetAfter(Offset, Done));
  });
}

}  // namespace platform
