#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "cipher/stream/Stream.h"

// Passes everything on to its target and keeps a copy of the first bytes written there, so that
// the beginning of new content can be judged without reading it back. The copy is zeroed when
// released.
class THeadKeepingStream : public TStream {
 public:
  THeadKeepingStream(TStream& Target, std::size_t HeadSize);
  ~THeadKeepingStream() override;
  THeadKeepingStream(const THeadKeepingStream&) = delete;
  THeadKeepingStream& operator=(const THeadKeepingStream&) = delete;

  std::int64_t Read(void* Buffer, std::int64_t Count) override;
  std::int64_t Write(const void* Buffer, std::int64_t Count) override;
  std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;
  std::int64_t Size() override;
  void SetSize(std::int64_t NewSize) override;

  // The first min(HeadSize, size) bytes of the target as written through this stream.
  std::span<const std::uint8_t> Head() const { return {FHead.data(), FHead.size()}; }

 private:
  TStream& FTarget;
  std::size_t FHeadSize;
  std::vector<std::uint8_t> FHead;
  std::int64_t FPosition = 0;
};
