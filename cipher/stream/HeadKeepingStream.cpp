/*
 * Forwards each call to the target and mirrors the written bytes that fall below FHeadSize into
 * FHead. FPosition follows the target through reads, writes and seeks to tell where a write lands,
 * so the target should not be moved behind this stream's back.
 */
#include "cipher/stream/HeadKeepingStream.h"

#include <algorithm>
#include <cstring>

#include "platform/SecureZero.h"

THeadKeepingStream::THeadKeepingStream(TStream& Target, std::size_t HeadSize)
    : FTarget(Target), FHeadSize(HeadSize), FPosition(Target.Position()) {
  // With the full head reserved, later growth does not reallocate, which would leave an unwiped
  // copy in freed memory.
  FHead.reserve(HeadSize);
}

THeadKeepingStream::~THeadKeepingStream() { platform::SecureZero(FHead.data(), FHead.size()); }

std::int64_t THeadKeepingStream::Read(void* Buffer, std::int64_t Count) {
  const std::int64_t Done = FTarget.Read(Buffer, Count);
  if (Done > 0) FPosition += Done;
  return Done;
}

std::int64_t THeadKeepingStream::Write(const void* Buffer, std::int64_t Count) {
  const std::int64_t Done = FTarget.Write(Buffer, Count);
  const auto Head = static_cast<std::int64_t>(FHeadSize);
  // Only bytes the target took are mirrored. With a head of 16 and position 10, a write of 20
  // copies min(20, 6) = 6 bytes to offset 10.
  if (Done > 0 && FPosition < Head) {
    const auto Start = static_cast<std::size_t>(FPosition);
    const auto Length = static_cast<std::size_t>(std::min(Done, Head - FPosition));
    // A gap left by seeking past the end reads as zeros, as in the file.
    if (FHead.size() < Start + Length) FHead.resize(Start + Length);
    std::memcpy(FHead.data() + Start, Buffer, Length);
  }
  if (Done > 0) FPosition += Done;
  return Done;
}

std::int64_t THeadKeepingStream::Seek(std::int64_t Offset, TSeekOrigin Origin) {
  // The target's answer is kept rather than computed, as a target may limit the position.
  FPosition = FTarget.Seek(Offset, Origin);
  return FPosition;
}

std::int64_t THeadKeepingStream::Size() { return FTarget.Size(); }

void THeadKeepingStream::SetSize(std::int64_t NewSize) {
  FTarget.SetSize(NewSize);
  if (NewSize >= 0 && static_cast<std::uint64_t>(NewSize) < FHead.size()) {
    // Shrinking a vector leaves the old bytes in its storage, and the destructor wipes only up to
    // the current size, so the tail is zeroed first.
    platform::SecureZero(FHead.data() + NewSize, FHead.size() - static_cast<std::size_t>(NewSize));
    FHead.resize(static_cast<std::size_t>(NewSize));
  }
}
