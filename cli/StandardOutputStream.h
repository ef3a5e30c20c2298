#pragma once
#include <cstdint>

#include "cipher/stream/Stream.h"

// Standard output as a stream that only moves forward; each write goes straight to the
// descriptor, so put a TBufferedStream in front of it.
class TStandardOutputStream : public TStream {
 public:
  TStandardOutputStream() = default;

  std::int64_t Read(void* Buffer, std::int64_t Count) override;
  std::int64_t Write(const void* Buffer, std::int64_t Count) override;
  // Tells the position; any other move throws.
  std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;
  std::int64_t Size() override { return FWritten; }
  void SetSize(std::int64_t NewSize) override;

 private:
  [[noreturn]] static void Unsupported(const char* Operation);

  std::int64_t FWritten = 0;
};
