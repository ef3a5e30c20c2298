#pragma once
#include <cstdint>

#include "cipher/stream/Stream.h"

// Write-only stream that drops the first FSaltVolume bytes written to it and passes every later
// byte on to its target. Reading yields nothing, the size is 0, seeking goes to the target.
class TDesalinationWriteStream : public TStream {
 public:
  TDesalinationWriteStream() = default;
  TDesalinationWriteStream(TStream* FreshwaterStream, int SaltVolume)
      : FFreshwaterStream(FreshwaterStream), FSaltVolume(SaltVolume) {}

  std::int64_t Read(void*, std::int64_t) override { return 0; }
  std::int64_t Write(const void* Buffer, std::int64_t Count) override;
  std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;
  std::int64_t Size() override { return 0; }
  void SetSize(std::int64_t) override {}

  void SetFreshwaterStream(TStream* Value) { FFreshwaterStream = Value; }
  int SaltVolume() const { return FSaltVolume; }
  void SetSaltVolume(int Value) { FSaltVolume = Value; }

 private:
  TStream* FFreshwaterStream = nullptr;
  int FSaltVolume = 0;
};
