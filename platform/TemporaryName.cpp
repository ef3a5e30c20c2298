/*
 * Masks a 64-bit number to its low 48 bits, so that %012llx prints exactly 12 digits: 0xAB gives
 * 0000000000ab.
 */
#include "platform/TemporaryName.h"

#include <cstdint>
#include <cstdio>

#include "platform/SystemRandom.h"

namespace platform {

std::filesystem::path TemporaryNameIn(const std::filesystem::path& Folder) {
  std::uint64_t Random = 0;
  FillSystemRandom(&Random, sizeof Random);
  char Text[32];
  std::snprintf(Text, sizeof Text, ".sealwise-%012llx", static_cast<unsigned long long>(Random & 0xFFFFFFFFFFFFull));
  return Folder / Text;
}

}  // namespace platform
