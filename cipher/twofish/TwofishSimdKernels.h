#pragma once
// The SIMD CBC decryption kernels, each in a source of its own compiled for its instruction set.
// Callers make sure the processor has it (TwofishBestPath).
#include "cipher/twofish/TwofishCore.h"

void TwofishDecryptCBCAvx512(const TTwofishSchedule& schedule, std::uint8_t* cv, const std::uint8_t* in,
                             std::uint8_t* out, std::size_t blocks) noexcept;
