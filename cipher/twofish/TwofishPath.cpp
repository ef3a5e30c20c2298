/*
 * Picks the code path for the multi-block Twofish functions: the processor's features set the
 * highest one, and a name from the environment can only lower it. The casts and comparisons rely
 * on the enumerators counting up from zero.
 */
#include "cipher/twofish/TwofishPath.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "platform/CpuFeatures.h"
#include "platform/EnvironmentVariable.h"

namespace {

// Indexed by enumerator value, so the order must match TTwofishPath.
constexpr const char* Names[] = {"scalar", "bmi1", "avx512"};

}  // namespace

const char* TwofishPathName(TTwofishPath Path) { return Names[static_cast<int>(Path)]; }

std::optional<TTwofishPath> TwofishPathNamed(std::string_view Name) {
  for (std::size_t i = 0; i < std::size(Names); ++i)
    if (Name == Names[i]) return static_cast<TTwofishPath>(i);
  return std::nullopt;
}

TTwofishPath TwofishBestPath() {
  const platform::TCpuFeatures& f = platform::CpuFeatures();
  // Tested first because the avx512 path also encrypts with BMI1.
  if (!f.Bmi1) return TTwofishPath::tpScalar;
  return f.Avx512F && f.Avx512BW && f.Avx512Vbmi && f.Gfni ? TTwofishPath::tpAvx512 : TTwofishPath::tpBmi1;
}

std::vector<TTwofishPath> TwofishSupportedPaths() {
  std::vector<TTwofishPath> paths;
  for (int i = 0; i <= static_cast<int>(TwofishBestPath()); ++i) paths.push_back(static_cast<TTwofishPath>(i));
  return paths;
}

TTwofishPath TwofishChoosePath(TTwofishPath Best, const std::optional<std::string>& Requested) {
  const std::optional<TTwofishPath> named = Requested ? TwofishPathNamed(*Requested) : std::nullopt;
  // With Best at tpBmi1, "avx512" gives tpBmi1 and "scalar" gives tpScalar.
  return named ? std::min(*named, Best) : Best;
}

TTwofishPath TwofishActivePath() {
  static const TTwofishPath path = TwofishChoosePath(TwofishBestPath(), platform::EnvironmentVariable("SEALWISE_CPU"));
  return path;
}
