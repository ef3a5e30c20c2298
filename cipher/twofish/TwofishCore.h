#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// Round subkeys K0..K39.
using TSubKeys = std::array<std::uint32_t, 40>;
// Key-dependent S-boxes fused with the MDS matrix (full keying): g(x) is four lookups.
using TSBox = std::array<std::array<std::uint32_t, 256>, 4>;

inline constexpr std::size_t TwofishBlockBytes = 16;

// Key schedule for a key of 16, 24 or 32 bytes (std::invalid_argument otherwise).
void TwofishExpandKey(std::span<const std::uint8_t> key, TSubKeys& subKeys, TSBox& sBox);

void TwofishEncryptBlock(const TSubKeys& subKeys, const TSBox& sBox, const std::uint8_t* in,
                         std::uint8_t* out) noexcept;
void TwofishDecryptBlock(const TSubKeys& subKeys, const TSBox& sBox, const std::uint8_t* in,
                         std::uint8_t* out) noexcept;

// CBC over whole blocks. cv holds the chaining value on entry and the last ciphertext block on
// return; in == out is allowed.
void TwofishEncryptCBC(const TSubKeys& subKeys, const TSBox& sBox, std::uint8_t* cv, const std::uint8_t* in,
                       std::uint8_t* out, std::size_t blocks) noexcept;
void TwofishDecryptCBC(const TSubKeys& subKeys, const TSBox& sBox, std::uint8_t* cv, const std::uint8_t* in,
                       std::uint8_t* out, std::size_t blocks) noexcept;
