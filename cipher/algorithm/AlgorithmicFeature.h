/*
 * Describes algorithms by a set of features packed into 16 bits. The enumerators are bit
 * positions, not masks, and the set class turns them into bits, so callers combine and test
 * features without shifting themselves.
 */
#pragma once
#include <cstdint>
#include <initializer_list>

// Properties of an algorithm; member i is bit i of TAlgorithmicFeatureSet.
enum TAlgorithmicFeature : std::uint8_t {
  afStar = 0,
  afCryptographicallyWeak = 1,
  afNotImplementedYet = 2,
  afForTestOnly = 3,
  afForRunTimeOnly = 4,
  afEncumberedByPatent = 5,
  afEncumberedByCopyRight = 6,
  afOpenSourceSoftware = 7,
  afCommercial = 8,
  afCompressor = 9,
  afConverter = 10,
  afBlockAdapter = 11,
  afDisplayNameOnKeySize = 12,
  afDoesNotNeedSalt = 13,
  afAsymetric = 14,
};

class TAlgorithmicFeatureSet {
 public:
  constexpr TAlgorithmicFeatureSet() = default;
  // Not explicit, so a braced list converts by itself: {afStar, afOpenSourceSoftware,
  // afBlockAdapter, afDoesNotNeedSalt} gives 1 + 128 + 2048 + 8192 = 10369.
  constexpr TAlgorithmicFeatureSet(std::initializer_list<TAlgorithmicFeature> Features) {
    for (TAlgorithmicFeature Feature : Features) FBits |= Bit(Feature);
  }
  // Keeps the bits as given, including bit 15, which has no enumerator.
  static constexpr TAlgorithmicFeatureSet FromValue(std::uint16_t Value) {
    TAlgorithmicFeatureSet Result;
    Result.FBits = Value;
    return Result;
  }

  constexpr std::uint16_t Value() const { return FBits; }
  constexpr bool Contains(TAlgorithmicFeature Feature) const { return (FBits & Bit(Feature)) != 0; }
  constexpr bool ContainsAny(TAlgorithmicFeatureSet Other) const { return (FBits & Other.FBits) != 0; }
  constexpr bool Empty() const { return FBits == 0; }

  constexpr TAlgorithmicFeatureSet operator|(TAlgorithmicFeatureSet Other) const {
    return FromValue(static_cast<std::uint16_t>(FBits | Other.FBits));
  }
  constexpr bool operator==(const TAlgorithmicFeatureSet&) const = default;

 private:
  // Positions up to 15 fit; the cast would turn a member numbered 16 into 0.
  static constexpr std::uint16_t Bit(TAlgorithmicFeature Feature) { return static_cast<std::uint16_t>(1u << Feature); }
  std::uint16_t FBits = 0;
};
