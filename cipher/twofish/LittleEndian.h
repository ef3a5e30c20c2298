#pragma once
// 32-bit little-endian words at any address, the byte order of Twofish's words.
#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/Compiler.h"

SEALWISE_ALWAYS_INLINE std::uint32_t LoadLE(const std::uint8_t* p) noexcept {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  if constexpr (std::endian::native == std::endian::big) v = compiler::ByteSwap32(v);
  return v;
}

SEALWISE_ALWAYS_INLINE void StoreLE(std::uint8_t* p, std::uint32_t v) noexcept {
  if constexpr (std::endian::native == std::endian::big) v = compiler::ByteSwap32(v);
  std::memcpy(p, &v, 4);
}
