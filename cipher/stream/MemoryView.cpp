/*
 * Reads from borrowed memory by copying at a position that moves along; size and memory stay
 * fixed.
 */
#include "cipher/stream/MemoryView.h"

#include <algorithm>
#include <cstring>

#include "cipher/stream/StreamError.h"

std::int64_t TMemoryView::Read(void* Buffer, std::int64_t Count) {
  // A negative Count or a position past the end gives 0 bytes.
  const std::int64_t Done = std::clamp<std::int64_t>(Count, 0, std::max<std::int64_t>(FSize - FPosition, 0));
  if (Done > 0) std::memcpy(Buffer, FMemory + FPosition, static_cast<std::size_t>(Done));
  FPosition += Done;
  return Done;
}

std::int64_t TMemoryView::Seek(std::int64_t Offset, TSeekOrigin Origin) {
  const std::int64_t Base = Origin == TSeekOrigin::soBeginning ? 0
                            : Origin == TSeekOrigin::soCurrent ? FPosition
                                                               : FSize;
  FPosition = std::max<std::int64_t>(Base + Offset, 0);
  return FPosition;
}

// SetSize has no count to return, so it raises itself; Write's 0 makes WriteBuffer raise.
void TMemoryView::SetSize(std::int64_t) { throw EStreamError("Stream-Schreibfehler."); }
