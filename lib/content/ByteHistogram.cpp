/*
 * Measures how evenly bytes spread over the 256 values and judges from that whether they look
 * random or structured. The two judgements do not complement each other: between
 * RandomChiSquareLimit and twice that, and below RandomChiSquareLowest, neither holds.
 */
#include "lib/content/ByteHistogram.h"

#include <algorithm>
#include <array>
#include <set>
#include <utility>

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
  // For 256 equal bytes Expected is 1; one deviation of 255 and 255 deviations of -1 give 65025 +
  // 255 = 65280.
  return Sum / Expected;
}

bool LooksUniformlyRandom(std::span<const std::uint8_t> Bytes) {
  const double Statistic = ByteChiSquare(Bytes);
  return !Bytes.empty() && Statistic >= RandomChiSquareLowest && Statistic < RandomChiSquareLimit;
}

bool LooksStructured(std::span<const std::uint8_t> Bytes) { return ByteChiSquare(Bytes) >= 2 * RandomChiSquareLimit; }

namespace {

bool IsDiverse(std::span<const std::uint8_t> Unit) {
  std::array<bool, 256> Seen{};
  std::size_t Values = 0;
  // exchange returns the old mark, so a value counts only when first seen.
  for (std::uint8_t Byte : Unit) Values += !std::exchange(Seen[Byte], true);
  return Values >= DiverseUnitValues;
}

}  // namespace

std::vector<std::uint8_t> WithoutRepeatedUnits(std::span<const std::uint8_t> Bytes) {
  std::vector<std::uint8_t> Kept;
  Kept.reserve(Bytes.size());
  std::set<std::array<std::uint8_t, RepeatUnitBytes>> Diverse;
  for (std::size_t At = 0; At < Bytes.size(); At += RepeatUnitBytes) {
    const auto Unit = Bytes.subspan(At, std::min(RepeatUnitBytes, Bytes.size() - At));
    // A shorter rest at the end and units of few values skip this test and are kept.
    if (Unit.size() == RepeatUnitBytes && IsDiverse(Unit)) {
      std::array<std::uint8_t, RepeatUnitBytes> Key;
      std::copy(Unit.begin(), Unit.end(), Key.begin());
      if (!Diverse.insert(Key).second) continue;
    }
    Kept.insert(Kept.end(), Unit.begin(), Unit.end());
  }
  return Kept;
}
