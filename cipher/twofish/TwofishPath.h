#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The code paths of the multi-block Twofish functions, lowest first. Every path gives the same
// bytes; a higher one needs more of the processor.
enum class TTwofishPath {
  tpScalar,  // table lookups, baseline x86-64 or any other processor
  tpBmi1,    // BMI1: the hand-scheduled encryption, scalar decryption (an 8-way AVX2 gather
             // kernel measured slower: its loads are as many)
  tpAvx512,  // AVX-512 F, BW and VBMI with GFNI, and BMI1 for the encryption
};

const char* TwofishPathName(TTwofishPath Path);
std::optional<TTwofishPath> TwofishPathNamed(std::string_view Name);

// The highest path this processor and operating system support.
TTwofishPath TwofishBestPath();
// Every path the machine supports, lowest first.
std::vector<TTwofishPath> TwofishSupportedPaths();
// The best path, or a lower one named by SEALWISE_CPU (scalar, bmi1, avx512); a higher or unknown
// name leaves the best path. Chosen once per process.
TTwofishPath TwofishActivePath();
// The rule behind TwofishActivePath.
TTwofishPath TwofishChoosePath(TTwofishPath Best, const std::optional<std::string>& Requested);
