#pragma once
// The kernels in sources of their own, whose functions are compiled for their instruction sets.
// Callers make sure the processor has them (TwofishBestPath).
#include "cipher/twofish/TwofishCore.h"

// The AVX-512 decryption deciphers up to this many blocks in one pass through the rounds.
inline constexpr std::size_t TwofishAvx512PassBlocks = 64;
void TwofishDecryptCBCAvx512(const TTwofishSchedule& schedule, std::uint8_t* cv, const std::uint8_t* in,
                             std::uint8_t* out, std::size_t blocks) noexcept;

// CBC encryption with the rounds scheduled by hand; needs BMI1.
void TwofishEncryptCBCBmi(const TTwofishSchedule& schedule, std::uint8_t* cv, const std::uint8_t* in, std::uint8_t* out,
                          std::size_t blocks) noexcept;
