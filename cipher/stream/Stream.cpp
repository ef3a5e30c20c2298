/*
 * Builds whole-buffer transfers, copying and a default size on the virtual Read, Write and Seek of
 * the derived streams.
 */
#include "cipher/stream/Stream.h"

#include <algorithm>
#include <array>

#include "cipher/stream/StreamError.h"
#include "platform/SecureZero.h"

std::int64_t TStream::Size() {
  const std::int64_t Pos = Position();
  // Measures by seeking to the end, then returns to the old position.
  const std::int64_t End = Seek(0, TSeekOrigin::soEnd);
  SetPosition(Pos);
  return End;
}

void TStream::ReadBuffer(void* Buffer, std::int64_t Count) {
  if (Count != 0 && Read(Buffer, Count) != Count) throw EStreamError("Stream-Lesefehler.");
}

void TStream::WriteBuffer(const void* Buffer, std::int64_t Count) {
  if (Count != 0 && Write(Buffer, Count) != Count) throw EStreamError("Stream-Schreibfehler.");
}

std::int64_t TStream::CopyFrom(TStream& Source, std::int64_t Count) {
  if (Count == 0) {
    Source.SetPosition(0);
    Count = Source.Size();
  }
  std::array<std::uint8_t, 64 * 1024> Chunk;
  std::int64_t Done = 0;
  while (Done < Count) {
    // For 150000 bytes, the parts are 65536, 65536 and 18928; a source that runs short makes
    // ReadBuffer raise.
    const auto Part = std::min<std::int64_t>(Count - Done, static_cast<std::int64_t>(Chunk.size()));
    Source.ReadBuffer(Chunk.data(), Part);
    WriteBuffer(Chunk.data(), Part);
    Done += Part;
  }
  // The copied content would otherwise stay on the stack.
  platform::SecureZero(Chunk.data(), Chunk.size());
  return Done;
}
