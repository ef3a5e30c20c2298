/*
 * Hands TransferAll a step that writes from the first byte not yet done; AtPosition leaves the
 * place in the output to the handle's own file pointer.
 */
#include "platform/windows/WriteAllToHandle.h"

#include <cerrno>

#include "platform/Transfer.h"
#include "platform/windows/HandleTransfer.h"

namespace platform {

TIoResult WriteAllToHandle(HANDLE Handle, std::string_view Bytes) noexcept {
  return TransferAll(static_cast<std::int64_t>(Bytes.size()), ENOSPC, [&](std::int64_t Done, std::int64_t Left) {
    return WriteOnce(Handle, Bytes.data() + Done, Left, AtPosition);
  });
}

}  // namespace platform
