#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "cipher/codec/OutputCheck.h"
#include "cli/ForwardOnlyOutput.h"

// A stream that moves only forward and holds back the first OutputCheckHeadSize bytes written to
// it until Check has judged them (all of a shorter output at Finish): then they and all that
// follows go on to Next. When Check says no, nothing reaches Next and Refuse is called, which
// throws. Without a Check every byte goes on at once.
class THeldBackOutput : public TForwardOnlyOutput {
 public:
  THeldBackOutput(TStream& Next, TOutputCheck Check, std::function<void()> Refuse);
  ~THeldBackOutput() override;
  THeldBackOutput(const THeldBackOutput&) = delete;
  THeldBackOutput& operator=(const THeldBackOutput&) = delete;

  std::int64_t Write(const void* Buffer, std::int64_t Count) override;
  // Judges what is still held back, at the end of the output.
  void Finish();

 private:
  void Release();

  TStream& FNext;
  TOutputCheck FCheck;
  std::function<void()> FRefuse;
  std::vector<std::uint8_t> FHead;
};
