#include "cipher/stream/BufferedStream.h"

#include <algorithm>
#include <cstring>
#include <utility>

TBufferedStream::TBufferedStream(TStream& Target, std::int64_t Capacity)
    : FTarget(Target), FBuffer(std::max<std::int64_t>(Capacity, 1)) {}

TBufferedStream::~TBufferedStream() {
  // Reached with writes held only when the run failed: its own error is already on its way, and
  // the output keeps as much as the run had written.
  try {
    Flush();
  } catch (...) {
  }
}

std::int64_t TBufferedStream::Read(void* Buffer, std::int64_t Count) {
  if (Count <= 0) return 0;
  Flush();
  auto* Out = static_cast<std::uint8_t*>(Buffer);
  const std::int64_t Capacity = FBuffer.ContentSize();
  std::int64_t Done = 0;
  while (Done < Count) {
    if (FReadAt == FReadEnd) {
      const std::int64_t Wanted = Count - Done;
      // A read as large as the buffer goes straight to the target.
      const bool Direct = Wanted >= Capacity;
      const std::int64_t Got = FTarget.Read(Direct ? Out + Done : FBuffer.Memory(), Direct ? Wanted : Capacity);
      if (Got <= 0) break;
      if (Direct) {
        Done += Got;
        continue;
      }
      FReadAt = 0;
      FReadEnd = Got;
    }
    const std::int64_t Part = std::min(Count - Done, FReadEnd - FReadAt);
    std::memcpy(Out + Done, FBuffer.Memory() + FReadAt, static_cast<std::size_t>(Part));
    FReadAt += Part;
    Done += Part;
  }
  return Done;
}

std::int64_t TBufferedStream::Write(const void* Buffer, std::int64_t Count) {
  if (Count <= 0) return 0;
  DropReadAhead();
  const auto* In = static_cast<const std::uint8_t*>(Buffer);
  const std::int64_t Capacity = FBuffer.ContentSize();
  if (FPending == 0 && Count >= Capacity) {
    FTarget.WriteBuffer(In, Count);
    return Count;
  }
  for (std::int64_t Done = 0; Done < Count;) {
    const std::int64_t Part = std::min(Capacity - FPending, Count - Done);
    std::memcpy(FBuffer.Memory() + FPending, In + Done, static_cast<std::size_t>(Part));
    FPending += Part;
    Done += Part;
    if (FPending == Capacity) Flush();
  }
  return Count;
}

std::int64_t TBufferedStream::Seek(std::int64_t Offset, TSeekOrigin Origin) {
  Sync();
  return FTarget.Seek(Offset, Origin);
}

std::int64_t TBufferedStream::Size() {
  Flush();
  return FTarget.Size();
}

void TBufferedStream::SetSize(std::int64_t NewSize) {
  Sync();
  FTarget.SetSize(NewSize);
}

void TBufferedStream::Flush() {
  // Taken before writing: after a failed write nothing is passed on twice.
  const std::int64_t Held = std::exchange(FPending, 0);
  FTarget.WriteBuffer(FBuffer.Memory(), Held);
}

void TBufferedStream::Sync() {
  Flush();
  DropReadAhead();
}

void TBufferedStream::DropReadAhead() {
  if (FReadEnd > FReadAt) FTarget.Seek(FReadAt - FReadEnd, TSeekOrigin::soCurrent);
  FReadAt = FReadEnd = 0;
}
