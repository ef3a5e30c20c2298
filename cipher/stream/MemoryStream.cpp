/*
 * Keeps the content in one block with a size, a capacity and a position. Read and Write are copies
 * around ReadInPlace and WriteInPlace, which do the bounds work and move the position. Growth goes
 * through Reserve, which may move the block and so invalidates pointers into it. Bytes between
 * size and capacity have no defined value, so whatever raises the size must fill them.
 */
#include "cipher/stream/MemoryStream.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "platform/SecureZero.h"

namespace {

// The whole capacity is wiped, not just the size, as bytes may have been put anywhere in the
// block.
void ReleaseBlock(std::uint8_t* Block, std::int64_t Capacity) {
  if (Block == nullptr) return;
  platform::SecureZero(Block, static_cast<std::size_t>(Capacity));
  ::operator delete(Block);
}

}  // namespace

TMemoryStream::TMemoryStream(std::int64_t InitialSize) { SetSize(InitialSize); }

TMemoryStream::~TMemoryStream() { ReleaseBlock(FMemory, FCapacity); }

std::int64_t TMemoryStream::Read(void* Buffer, std::int64_t Count) {
  const std::uint8_t* Data = nullptr;
  const std::int64_t Done = ReadInPlace(Data, Count);
  if (Done > 0) std::memcpy(Buffer, Data, static_cast<std::size_t>(Done));
  return Done;
}

std::int64_t TMemoryStream::ReadInPlace(const std::uint8_t*& Data, std::int64_t Count) {
  // A seek may have left the position past the end; that counts as nothing available. Data is then
  // the block's start, which is null if nothing was ever allocated.
  const std::int64_t Available = std::max<std::int64_t>(FSize - FPosition, 0);
  const std::int64_t Done = std::clamp<std::int64_t>(Count, 0, Available);
  Data = Done > 0 ? FMemory + FPosition : FMemory;
  FPosition += Done;
  return Done;
}

std::int64_t TMemoryStream::Write(const void* Buffer, std::int64_t Count) {
  if (Count <= 0) return 0;
  // Buffer must not point into this stream's own block, since making room can free that block
  // before the copy.
  std::memcpy(WriteInPlace(Count), Buffer, static_cast<std::size_t>(Count));
  return Count;
}

std::uint8_t* TMemoryStream::WriteInPlace(std::int64_t Count) {
  const std::int64_t End = FPosition + Count;
  if (End > FSize) {
    Reserve(End);
    // Fills the gap left by seeking past the end: with size 4 and position 10, writing 3 bytes
    // zeroes offsets 4 to 9 and makes the size 13.
    if (FPosition > FSize) std::memset(FMemory + FSize, 0, static_cast<std::size_t>(FPosition - FSize));
    FSize = End;
  }
  std::uint8_t* Place = FMemory + FPosition;
  FPosition = End;
  return Place;
}

std::int64_t TMemoryStream::Seek(std::int64_t Offset, TSeekOrigin Origin) {
  switch (Origin) {
    case TSeekOrigin::soBeginning:
      FPosition = Offset;
      break;
    case TSeekOrigin::soCurrent:
      FPosition += Offset;
      break;
    case TSeekOrigin::soEnd:
      FPosition = FSize + Offset;
      break;
  }
  // Positions before the start become 0, while those past the end are kept; room is made only when
  // something is written there.
  FPosition = std::max<std::int64_t>(FPosition, 0);
  return FPosition;
}

void TMemoryStream::SetSize(std::int64_t NewSize) {
  NewSize = std::max<std::int64_t>(NewSize, 0);
  if (NewSize > FSize) {
    Reserve(NewSize);
    std::memset(FMemory + FSize, 0, static_cast<std::size_t>(NewSize - FSize));
  } else if (NewSize < FSize) {
    // The cut-off bytes are wiped at once because the block and its capacity stay in use.
    platform::SecureZero(FMemory + NewSize, static_cast<std::size_t>(FSize - NewSize));
  }
  FSize = NewSize;
  FPosition = std::min(FPosition, FSize);
}

void TMemoryStream::Clear() {
  SetSize(0);
  FPosition = 0;
}

void TMemoryStream::Swap(TMemoryStream& Other) noexcept {
  std::swap(FMemory, Other.FMemory);
  std::swap(FSize, Other.FSize);
  std::swap(FCapacity, Other.FCapacity);
  std::swap(FPosition, Other.FPosition);
}

void TMemoryStream::Reserve(std::int64_t Capacity) {
  if (Capacity <= FCapacity) return;
  // Doubling keeps many small writes from copying each time: from 64, a request for 65 gives 128,
  // but one for 200 gives 200.
  const std::int64_t NewCapacity = std::max<std::int64_t>({Capacity, FCapacity * 2, 64});
  // Allocated before the old block is released, so a failed allocation leaves the stream as it
  // was.
  auto* Block = static_cast<std::uint8_t*>(::operator new(static_cast<std::size_t>(NewCapacity)));
  if (FSize > 0) std::memcpy(Block, FMemory, static_cast<std::size_t>(FSize));
  ReleaseBlock(FMemory, FCapacity);
  FMemory = Block;
  FCapacity = NewCapacity;
}
