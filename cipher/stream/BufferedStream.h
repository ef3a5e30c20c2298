#pragma once
#include <cstdint>

#include "cipher/stream/MemoryStream.h"
#include "cipher/stream/Stream.h"

// Puts one large buffer in front of a stream, so that many small reads or writes become few
// large ones on the target. Reads are served from a read-ahead block; writes are collected and
// passed on when the buffer is full, on Flush, and before any read, seek or size change.
// Flush must end a successful run, as it raises the target's write errors; the destructor passes
// on what is still held (left only by a failed run) and swallows any error. The buffer is zeroed
// when released.
class TBufferedStream : public TStream {
 public:
  static constexpr std::int64_t DefaultCapacity = 256 * 1024;

  explicit TBufferedStream(TStream& Target, std::int64_t Capacity = DefaultCapacity);
  TBufferedStream(const TBufferedStream&) = delete;
  TBufferedStream& operator=(const TBufferedStream&) = delete;
  ~TBufferedStream() override;

  std::int64_t Read(void* Buffer, std::int64_t Count) override;
  std::int64_t Write(const void* Buffer, std::int64_t Count) override;
  std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;
  std::int64_t Size() override;
  void SetSize(std::int64_t NewSize) override;

  // Writes what is held to the target.
  void Flush();

 private:
  // Flushes held writes and hands unread read-ahead back, so the target's position is ours.
  void Sync();
  void DropReadAhead();

  TStream& FTarget;
  TMemoryStream FBuffer;
  std::int64_t FPending = 0;  // bytes written but not yet passed on, from the buffer's start
  std::int64_t FReadAt = 0;   // next unread byte of the read-ahead
  std::int64_t FReadEnd = 0;  // end of the read-ahead
};
