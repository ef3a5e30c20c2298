#include "lib/content/ByteHistogram.h"

#include <array>

double ByteChiSquare(std::span<const std::uint8_t> Bytes) {
  if (Bytes.empty()) return 0;
  std::array<std::uint64_t, 256> Counts{};
  for (std::uint8_t Byte : Bytes) ++Counts[Byte];
  const double Expected = static_cast<double>(Bytes.size()) / Counts.size();
  double Sum = 0;
  for (std::uint64_t Count : Counts) {
    const double Deviation = static_cast<double>(Count) - Expected;
    Sum += Deviation * Deviation;
  }
  return Sum / Expected;
}

bool LooksUniformlyRandom(std::span<const std::uint8_t> Bytes) {
  return !Bytes.empty() && ByteChiSquare(Bytes) < RandomChiSquareLimit;
}

bool LooksStructured(std::span<const std::uint8_t> Bytes) { return ByteChiSquare(Bytes) >= 2 * RandomChiSquareLimit; }
