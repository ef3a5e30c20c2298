/*
 * Writes a whole byte view through WriteFully, with AtPosition as the offset.
 */
#include "platform/WriteAll.h"

#include "platform/Transfer.h"

namespace platform {

TIoResult WriteAll(int Handle, std::string_view Bytes) {
  return WriteFully(Handle, Bytes.data(), static_cast<std::int64_t>(Bytes.size()), AtPosition);
}

}  // namespace platform
