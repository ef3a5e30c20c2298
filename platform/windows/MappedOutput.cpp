#include "platform/MappedOutput.h"

#include <cerrno>

#include "platform/PositionalIo.h"

// Windows: positional writes in place of a mapping. A copy into a view whose page the system
// cannot provide raises EXCEPTION_IN_PAGE_ERROR, which only structured exception handling
// catches, and the compiler has none; each WriteFile call there reports such a failure itself.
namespace platform {

MappedOutput::~MappedOutput() = default;

int MappedOutput::Open(int Handle, std::int64_t Size) {
  FHandle = Handle;
  if (Size <= 0) return 0;
  return SetHandleSize(Handle, Size) ? 0 : errno;
}

int MappedOutput::Reserve(std::int64_t, std::int64_t) { return 0; }

int MappedOutput::CopyInto(std::int64_t Offset, const void* Data, std::size_t Count) {
  return WriteAllAt(FHandle, Data, static_cast<std::int64_t>(Count), Offset);
}

}  // namespace platform
