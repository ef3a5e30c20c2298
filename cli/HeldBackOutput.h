#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "cipher/codec/OutputCheck.h"
#include "cipher/stream/Stream.h"

// A stream that moves only forward and holds back the first OutputCheckHeadSize bytes written to
// it until Check has judged them (all of a shorter output at Finish): then they and all that
// follows go on to Next. When Check says no, nothing reaches Next and Refuse is called, which
// throws. Without a Check every byte goes on at once.
class THeldBackOutput : public TStream {
 public:
  THeldBackOutput(TStream& Next, TOutputCheck Check, std::function<void()> Refuse);
  ~THeldBackOutput() override;
  THeldBackOutput(const THeldBackOutput&) = delete;
  THeldBackOutput& operator=(const THeldBackOutput&) = delete;

  std::int64_t Read(void* Buffer, std::int64_t Count) override;
  std::int64_t Write(const void* Buffer, std::int64_t Count) override;
  // Tells the position; any other move throws.
  std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;
  std::int64_t Size() override { return FPosition; }
  void SetSize(std::int64_t NewSize) override;
  // Judges what is still held back, at the end of the output.
  void Finish();

 private:
  void Release();
  [[noreturn]] static void Unsupported(const char* Operation);

  TStream& FNext;
  TOutputCheck FCheck;
  std::function<void()> FRefuse;
  std::vector<std::uint8_t> FHead;
  std::int64_t FPosition = 0;
};
