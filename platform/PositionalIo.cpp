/*
 * Passes both calls on to the loops of Transfer.h, which carry partial transfers on; Offset goes
 * through unchanged.
 */
#include "platform/PositionalIo.h"

#include "platform/Transfer.h"

namespace platform {

TIoResult ReadAt(int Handle, void* Buffer, std::int64_t Count, std::int64_t Offset) {
  return ReadFully(Handle, Buffer, Count, Offset);
}

TIoResult WriteAllAt(int Handle, const void* Buffer, std::int64_t Count, std::int64_t Offset) {
  return WriteFully(Handle, Buffer, Count, Offset);
}

}  // namespace platform
