#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "cipher/Stream.h"
#include "platform/ExclusiveFile.h"

// A file opened for reading without sharing, read in large pieces so that the codec's small
// reads cost no system call each. The buffer is zeroed when the stream is released.
class TBufferedInputStream : public TStream {
 public:
  explicit TBufferedInputStream(const std::filesystem::path& FileName);
  ~TBufferedInputStream() override;

  std::int64_t Read(void* Buffer, std::int64_t Count) override;
  std::int64_t Write(const void* Buffer, std::int64_t Count) override;
  std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;
  std::int64_t Size() override;
  void SetSize(std::int64_t NewSize) override;

 private:
  bool Refill();
  [[noreturn]] void Fail(const char* What, int Error) const;

  std::string FName;
  platform::ExclusiveFile FFile;
  std::vector<std::uint8_t> FBuffer;
  std::size_t FNext = 0;
  std::size_t FEnd = 0;
  std::int64_t FFileOffset = 0;  // offset of the byte after FBuffer[FEnd - 1]
};
