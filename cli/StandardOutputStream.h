#pragma once
#include <cstdint>
#include <vector>

#include "cipher/stream/Stream.h"

// Standard output as a write-only stream that only moves forward, written in large pieces. Flush
// before relying on the output; the buffer is zeroed when the stream is released, and what was
// not flushed then is dropped.
class TStandardOutputStream : public TStream {
 public:
  TStandardOutputStream();
  ~TStandardOutputStream() override;
  TStandardOutputStream(const TStandardOutputStream&) = delete;
  TStandardOutputStream& operator=(const TStandardOutputStream&) = delete;

  std::int64_t Read(void* Buffer, std::int64_t Count) override;
  std::int64_t Write(const void* Buffer, std::int64_t Count) override;
  // Tells the position; any other move throws.
  std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;
  std::int64_t Size() override;
  void SetSize(std::int64_t NewSize) override;
  void Flush();

 private:
  [[noreturn]] static void Unsupported(const char* Operation);

  std::vector<std::uint8_t> FBuffer;
  std::size_t FPending = 0;
  std::int64_t FWritten = 0;
};
