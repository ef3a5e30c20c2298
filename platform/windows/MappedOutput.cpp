#include "platform/MappedOutput.h"

#include "platform/PositionalIo.h"

// Positional writes in place of a mapping (see the header); each WriteFile reports its failure.
namespace platform {

MappedOutput::~MappedOutput() = default;

int MappedOutput::Open(int Handle, std::int64_t Size) {
  FHandle = Handle;
  if (Size <= 0) return 0;
  return SetHandleSize(Handle, Size);
}

int MappedOutput::CopyInto(std::int64_t Offset, const void* Data, std::size_t Count) {
  return WriteAllAt(FHandle, Data, static_cast<std::int64_t>(Count), Offset).Error;
}

}  // namespace platform
