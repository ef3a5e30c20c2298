#pragma once

namespace platform {

// Instruction-set extensions the processor has and the operating system keeps the registers of.
struct TCpuFeatures {
  bool Bmi1 = false;
  // With the opmask and full ZMM state enabled.
  bool Avx512F = false, Avx512BW = false, Avx512Vbmi = false;
  bool Gfni = false;
};

// Read once from CPUID and XGETBV; all false on other processors.
const TCpuFeatures& CpuFeatures();

}  // namespace platform
