#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "cipher/Stream.h"

// Writes to an open descriptor (not owned) in large pieces, so that the codec's small writes
// cost no system call each. Flush before relying on the content; the buffer is zeroed when the
// stream is released, and what was not flushed then is dropped.
class TBufferedOutputStream : public TStream {
 public:
  TBufferedOutputStream(int Fd, std::string Name);
  ~TBufferedOutputStream() override;

  std::int64_t Read(void* Buffer, std::int64_t Count) override;
  std::int64_t Write(const void* Buffer, std::int64_t Count) override;
  std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;
  std::int64_t Size() override;
  void SetSize(std::int64_t NewSize) override;
  void Flush();

 private:
  void WriteThrough(const std::uint8_t* Data, std::size_t Count);
  void StartWriteBack(std::int64_t Offset, std::size_t Count);
  [[noreturn]] void Fail(const char* What) const;

  int FFd;
  std::string FName;
  std::vector<std::uint8_t> FBuffer;
  std::size_t FPending = 0;
  std::int64_t FFileOffset = 0;  // where FBuffer[0] goes
};
