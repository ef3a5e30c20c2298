#pragma once
#include <array>
#include <cstdint>

// Multiplication in GF(2^8) modulo the given polynomial of degree 8 (0x169 for the MDS matrix,
// 0x14D for the Reed-Solomon code). In constant time: the key schedule multiplies key bytes, so
// neither the number of steps nor a branch depends on a or b; bits select by masks.
constexpr std::uint8_t GfMul(std::uint8_t a, std::uint8_t b, unsigned Polynomial) {
  unsigned Product = 0, Power = a;  // Power = a times x^Bit
  for (unsigned Bit = 0; Bit < 8; ++Bit) {
    Product ^= Power & (0u - ((b >> Bit) & 1u));
    Power <<= 1;
    Power ^= Polynomial & (0u - (Power >> 8));
  }
  return static_cast<std::uint8_t>(Product);
}

// The fixed permutations q0 and q1 of Twofish.
extern const std::array<std::uint8_t, 256> TwofishQ0;
extern const std::array<std::uint8_t, 256> TwofishQ1;

// Entry x of table i is MDS column i times the outermost permutation of byte i
// (q1 for tables 0 and 2, q0 for tables 1 and 3).
using TMdsTables = std::array<std::array<std::uint32_t, 256>, 4>;

// Computed once per process, on first use; read-only afterwards.
const TMdsTables& TwofishMdsTables();
