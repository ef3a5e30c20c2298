#pragma once
#include <cstdint>
#include <span>

// Pearson's chi-square statistic of the byte histogram against the uniform distribution over
// the 256 byte values (255 degrees of freedom). Uniformly random bytes give about 255 whatever
// their number; text, code and structured data give far more. 0 for no bytes.
double ByteChiSquare(std::span<const std::uint8_t> Bytes);

// Below this statistic bytes count as uniformly random: random bytes stay below it 99.9% of the
// time (the quantile of the chi-square distribution with 255 degrees of freedom).
inline constexpr double RandomChiSquareLimit = 330.0;

bool LooksUniformlyRandom(std::span<const std::uint8_t> Bytes);
// Far from random: twice the limit, which random bytes of any number do not reach.
bool LooksStructured(std::span<const std::uint8_t> Bytes);
