/*
 * Finds the usable instruction sets with CPUID, and with XGETBV which registers the system saves.
 * CpuFeatures runs the detection on its first call and returns the same stored result from then
 * on.
 */
#include "platform/CpuFeatures.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <cpuid.h>

#include <cstdint>
#endif

namespace platform {

namespace {

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))

constexpr std::uint64_t XmmYmmState = 0x6;  // SSE and AVX registers
constexpr std::uint64_t ZmmState = 0xE0;    // opmask, upper ZMM halves, ZMM16-31

std::uint64_t EnabledRegisterState() {
  std::uint32_t lo, hi;
  asm volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
  return (std::uint64_t{hi} << 32) | lo;
}

bool Bit(std::uint32_t value, int bit) { return (value >> bit) & 1; }

TCpuFeatures Detect() {
  TCpuFeatures f;
  unsigned eax, ebx, ecx, edx;
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return f;
  const bool osSaves = Bit(ecx, 27) && Bit(ecx, 28);  // OSXSAVE and AVX
  // XGETBV faults unless the system has enabled it, so the OSXSAVE bit is tested first; a state of
  // 0 rules out the AVX-512 flags.
  const std::uint64_t state = osSaves ? EnabledRegisterState() : 0;
  const bool ymm = (state & XmmYmmState) == XmmYmmState;
  // All the bits are needed: a state of 0xE7 passes, 0x07 gives ymm only.
  const bool zmm = ymm && (state & ZmmState) == ZmmState;
  if (!__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx)) return f;
  f.Bmi1 = Bit(ebx, 3);
  f.Avx512F = zmm && Bit(ebx, 16);
  f.Avx512BW = zmm && Bit(ebx, 30);
  f.Avx512Vbmi = zmm && Bit(ecx, 1);
  f.Gfni = Bit(ecx, 8);
  return f;
}

#else

TCpuFeatures Detect() { return {}; }

#endif

}  // namespace

const TCpuFeatures& CpuFeatures() {
  static const TCpuFeatures features = Detect();
  return features;
}

}  // namespace platform
