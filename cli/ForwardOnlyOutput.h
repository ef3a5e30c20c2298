#pragma once
#include <cstdint>

#include "cipher/stream/Stream.h"

// An output that only moves forward: a seek may only tell the position, and reading or resizing
// throws. Writers count what they took with Advance.
class TForwardOnlyOutput : public TStream {
 public:
  std::int64_t Read(void* Buffer, std::int64_t Count) final;
  std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) final;
  std::int64_t Size() final { return FPosition; }
  void SetSize(std::int64_t NewSize) final;

 protected:
  // ClassName and OutputName word the errors: "<ClassName> - cannot seek in <OutputName>".
  TForwardOnlyOutput(const char* ClassName, const char* OutputName) : FClassName(ClassName), FOutputName(OutputName) {}
  void Advance(std::int64_t Count) { FPosition += Count; }

 private:
  [[noreturn]] void Unsupported(const char* Operation) const;

  const char* FClassName;
  const char* FOutputName;
  std::int64_t FPosition = 0;
};
