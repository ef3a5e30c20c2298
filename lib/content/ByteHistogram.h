#pragma once
#include <cstdint>
#include <span>
#include <vector>

// Pearson's chi-square statistic of the byte histogram against the uniform distribution over
// the 256 byte values (255 degrees of freedom). Uniformly random bytes give about 255 whatever
// their number; text, code and structured data give far more. 0 for no bytes.
double ByteChiSquare(std::span<const std::uint8_t> Bytes);

// Between these statistics bytes count as uniformly random: random bytes stay below the limit and
// above the lowest 99.9% of the time each (the quantiles of the chi-square distribution with 255
// degrees of freedom). A flatter histogram is made, not random: a table of every byte value, say.
inline constexpr double RandomChiSquareLimit = 330.0;
inline constexpr double RandomChiSquareLowest = 190.0;

bool LooksUniformlyRandom(std::span<const std::uint8_t> Bytes);
// Far from random: twice the limit, which random bytes of any number do not reach.
bool LooksStructured(std::span<const std::uint8_t> Bytes);

// Bytes without the repeats of a half block: each 8 bytes at a multiple of 8 that hold
// DiverseUnitValues or more byte values count once. CBC decryption gives D(C) xor P for each block
// C and the block P before it, so where the input repeats (the runs of zeros or blanks of a file
// that was never encrypted, which start 8 bytes into a block because of the nonce) whole and
// half blocks of the output repeat; real content seldom repeats 8 bytes of so many values, while
// runs of few values (padding, indentation, small numbers) stay.
std::vector<std::uint8_t> WithoutRepeatedUnits(std::span<const std::uint8_t> Bytes);
inline constexpr std::size_t RepeatUnitBytes = 8;
inline constexpr std::size_t DiverseUnitValues = 7;
