#pragma once
// Attributes, builtins and barriers where the compiler has them, with portable fallbacks. Each is
// tested for itself (__has_attribute, __has_builtin), not by the compiler's name; the unroll pragma
// and extended asm, for which no test exists, come with the GNU dialect (__GNUC__, which clang++
// defines too).
#include <cstdint>

#ifdef __has_attribute
#define SEALWISE_HAS_ATTRIBUTE(name) __has_attribute(name)
#else
#define SEALWISE_HAS_ATTRIBUTE(name) 0
#endif

#ifdef __has_builtin
#define SEALWISE_HAS_BUILTIN(name) __has_builtin(name)
#else
#define SEALWISE_HAS_BUILTIN(name) 0
#endif

#if SEALWISE_HAS_ATTRIBUTE(always_inline)
// The GNU spelling: clang accepts it after a target attribute, where it refuses [[...]].
#define SEALWISE_ALWAYS_INLINE __attribute__((always_inline)) inline
#else
#define SEALWISE_ALWAYS_INLINE inline
#endif

#if SEALWISE_HAS_ATTRIBUTE(target)
// Compiles one function for extra instruction sets; what it inlines is compiled for them too.
#define SEALWISE_TARGET(features) __attribute__((target(features)))
#else
#define SEALWISE_TARGET(features)
#endif

#ifdef __GNUC__
#define SEALWISE_UNROLL(n) _Pragma(SEALWISE_STRINGIFY(GCC unroll n))
#define SEALWISE_STRINGIFY(x) #x
#else
#define SEALWISE_UNROLL(n)
#endif

// The x86-64 kernels need target attributes, the instruction sets' intrinsics and extended asm.
#if defined(__x86_64__) && SEALWISE_HAS_ATTRIBUTE(target) && defined(__GNUC__)
#define SEALWISE_X86_KERNELS 1
#else
#define SEALWISE_X86_KERNELS 0
#endif

namespace compiler {

SEALWISE_ALWAYS_INLINE std::uint32_t ByteSwap32(std::uint32_t v) noexcept {
#if SEALWISE_HAS_BUILTIN(__builtin_bswap32)
  return __builtin_bswap32(v);
#else
  return (v >> 24) | ((v >> 8) & 0xFF00) | ((v << 8) & 0xFF0000) | (v << 24);
#endif
}

// Keeps the optimiser from reassociating arithmetic across this point: x is taken as computed.
SEALWISE_ALWAYS_INLINE void Opaque(std::uint32_t& x) noexcept {
#ifdef __GNUC__
  asm("" : "+r"(x));
#else
  volatile std::uint32_t held = x;
  x = held;
#endif
}

}  // namespace compiler
