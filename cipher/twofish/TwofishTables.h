#pragma once
#include <array>
#include <cstdint>

// The fixed permutations q0 and q1 of Twofish.
extern const std::array<std::uint8_t, 256> TwofishQ0;
extern const std::array<std::uint8_t, 256> TwofishQ1;

// Entry x of table i is MDS column i times the outermost permutation of byte i
// (q1 for tables 0 and 2, q0 for tables 1 and 3).
using TMdsTables = std::array<std::array<std::uint32_t, 256>, 4>;

// Computed once per process, on first use; read-only afterwards.
const TMdsTables& TwofishMdsTables();
