#pragma once
// The SIMD CBC decryption kernel, in a source of its own whose functions are compiled for its
// instruction sets. Callers make sure the processor has them (TwofishBestPath).
#include "cipher/twofish/TwofishCore.h"

void TwofishDecryptCBCAvx512(const TTwofishSchedule& schedule, std::uint8_t* cv, const std::uint8_t* in,
                             std::uint8_t* out, std::size_t blocks) noexcept;
