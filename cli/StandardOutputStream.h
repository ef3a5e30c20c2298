#pragma once
#include <cstdint>

#include "cli/ForwardOnlyOutput.h"

// Standard output as a stream that only moves forward; each write goes straight to the
// descriptor, so put a TBufferedStream in front of it.
class TStandardOutputStream : public TForwardOnlyOutput {
 public:
  TStandardOutputStream() : TForwardOnlyOutput("TStandardOutputStream", "standard output") {}

  std::int64_t Write(const void* Buffer, std::int64_t Count) override;
};
