#pragma once
#include <cstdint>
#include <span>
#include <vector>

// Standard input read in large pieces, with the interface of TChunkedInputFile. The buffer is
// zeroed when the object is released.
class TChunkedStandardInput {
 public:
  TChunkedStandardInput();
  ~TChunkedStandardInput();
  TChunkedStandardInput(const TChunkedStandardInput&) = delete;
  TChunkedStandardInput& operator=(const TChunkedStandardInput&) = delete;

  // Not known in advance.
  std::int64_t Size() const { return 0; }
  // The next piece; empty at the end of the input. Valid until the next call.
  std::span<const std::uint8_t> Next();

 private:
  std::vector<std::uint8_t> FBuffer;
};
