/*
 * Fills a buffer of any size from the system's random generator and returns false as soon as one
 * request fails.
 */
#include "platform/SystemRandom.h"

#include <windows.h>
// After windows.h:
#include <bcrypt.h>

#include <algorithm>

namespace platform {

bool FillSystemRandom(void* buffer, std::size_t size) noexcept {
  auto* out = static_cast<unsigned char*>(buffer);
  while (size > 0) {
    // BCryptGenRandom counts in a ULONG, so a larger buffer is filled in pieces of at most 1 GiB.
    const ULONG chunk = static_cast<ULONG>(std::min<std::size_t>(size, 1u << 30));
    if (!BCRYPT_SUCCESS(BCryptGenRandom(nullptr, out, chunk, BCRYPT_USE_SYSTEM_PREFERRED_RNG))) return false;
    out += chunk;
    size -= chunk;
  }
  return true;
}

}  // namespace platform
