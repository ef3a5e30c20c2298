#pragma once
// Compiler-specific attributes, builtins and barriers, with portable fallbacks.
#include <cstdint>

#if defined(__GNUC__) || defined(__clang__)
// The GNU spelling: clang accepts it after a target attribute, where it refuses [[...]].
#define SEALWISE_ALWAYS_INLINE __attribute__((always_inline)) inline
// Compiles one function for extra instruction sets; what it inlines is compiled for them too.
#define SEALWISE_TARGET(features) __attribute__((target(features)))
#define SEALWISE_UNROLL(n) _Pragma(SEALWISE_STRINGIFY(GCC unroll n))
#define SEALWISE_STRINGIFY(x) #x
#else
#define SEALWISE_ALWAYS_INLINE inline
#define SEALWISE_TARGET(features)
#define SEALWISE_UNROLL(n)
#endif

// The x86-64 kernels need GCC-style target attributes and intrinsics.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define SEALWISE_X86_KERNELS 1
#else
#define SEALWISE_X86_KERNELS 0
#endif

namespace compiler {

SEALWISE_ALWAYS_INLINE std::uint32_t ByteSwap32(std::uint32_t v) noexcept {
#if defined(__GNUC__) || defined(__clang__)
  return __builtin_bswap32(v);
#else
  return (v >> 24) | ((v >> 8) & 0xFF00) | ((v << 8) & 0xFF0000) | (v << 24);
#endif
}

// Keeps the optimiser from reassociating arithmetic across this point: x is taken as computed.
SEALWISE_ALWAYS_INLINE void Opaque(std::uint32_t& x) noexcept {
#if defined(__GNUC__) || defined(__clang__)
  asm("" : "+r"(x));
#else
  volatile std::uint32_t held = x;
  x = held;
#endif
}

}  // namespace compiler
