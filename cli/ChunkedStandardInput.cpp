/*
 * Collects standard input into a single 1 MiB buffer, which each call of Next overwrites from the
 * start.
 */
#include "cli/ChunkedStandardInput.h"

#include <stdexcept>

#include "platform/FileHandle.h"
#include "platform/SecureZero.h"
#include "platform/StandardStreams.h"

namespace {

constexpr std::size_t ChunkBytes = 1 << 20;

}  // namespace

TChunkedStandardInput::TChunkedStandardInput() : FBuffer(ChunkBytes) {}

TChunkedStandardInput::~TChunkedStandardInput() { platform::SecureZero(FBuffer.data(), FBuffer.size()); }

std::span<const std::uint8_t> TChunkedStandardInput::Next() {
  // A pipe delivers what its writer wrote so far; fill the buffer for the codec's sake.
  std::size_t Filled = 0;
  while (Filled < FBuffer.size()) {
    const platform::TIoResult Got =
        platform::ReadStandardInput(FBuffer.data() + Filled, static_cast<std::int64_t>(FBuffer.size() - Filled));
    if (Got.Error != 0) throw std::runtime_error("cannot read standard input: " + platform::FileErrorText(Got.Error));
    // Zero bytes mean the end of the input, and what was gathered goes out as a short piece. An
    // input of 1,500,000 bytes gives pieces of 1,048,576 and 451,424 bytes, then an empty one.
    if (Got.Value == 0) break;
    Filled += static_cast<std::size_t>(Got.Value);
  }
  return {FBuffer.data(), Filled};
}
