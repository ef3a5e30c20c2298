#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "cipher/twofish/TwofishPath.h"

// Round subkeys K0..K39.
using TSubKeys = std::array<std::uint32_t, 40>;
// Key-dependent S-boxes fused with the MDS matrix (full keying): g(x) is four lookups.
using TSBox = std::array<std::array<std::uint32_t, 256>, 4>;
// The key-dependent S-boxes alone, one byte out per byte in, for the byte-permutation rounds.
using TSBoxBytes = std::array<std::array<std::uint8_t, 256>, 4>;

// Everything the block functions read; built by TwofishExpandKey and only read afterwards.
struct TTwofishSchedule {
  TSubKeys SubKeys{};
  TSBox SBox{};
  alignas(64) TSBoxBytes SBoxBytes{};
};

inline constexpr std::size_t TwofishBlockBytes = 16;

// Key schedule for a key of 16, 24 or 32 bytes (std::invalid_argument otherwise).
void TwofishExpandKey(std::span<const std::uint8_t> key, TTwofishSchedule& schedule);

void TwofishEncryptBlock(const TTwofishSchedule& schedule, const std::uint8_t* in, std::uint8_t* out) noexcept;
void TwofishDecryptBlock(const TTwofishSchedule& schedule, const std::uint8_t* in, std::uint8_t* out) noexcept;

// CBC over whole blocks. cv holds the ciphertext block before in[0] on entry and the last
// ciphertext block on return; in == out is allowed. Both read nothing but their arguments, so
// runs of one schedule may go on in several threads at once, each with its own cv. Both take the
// active path (TwofishActivePath): encryption, serial by nature, by the hand-scheduled rounds on
// the bmi1 and avx512 paths; decryption by the path's kernel.
using TTwofishCBCRun = void (*)(const TTwofishSchedule& schedule, std::uint8_t* cv, const std::uint8_t* in,
                                std::uint8_t* out, std::size_t blocks) noexcept;
void TwofishEncryptCBC(const TTwofishSchedule& schedule, std::uint8_t* cv, const std::uint8_t* in, std::uint8_t* out,
                       std::size_t blocks) noexcept;
void TwofishDecryptCBC(const TTwofishSchedule& schedule, std::uint8_t* cv, const std::uint8_t* in, std::uint8_t* out,
                       std::size_t blocks) noexcept;

// How many blocks the active path's CBC decryption deciphers in one pass, as
// IBlockCodec::ParallelBlocks counts them.
std::size_t TwofishDecryptParallelBlocks();

// The CBC runs of one path, which the machine must support; for tests and benchmarks.
struct TTwofishCBCRuns {
  TTwofishCBCRun Encrypt;
  TTwofishCBCRun Decrypt;
};
TTwofishCBCRuns TwofishCBCOn(TTwofishPath path);
