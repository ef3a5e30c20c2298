/*
 * Returns the raw tick count of the standard high-resolution clock, whose unit depends on the
 * library.
 */
#include "platform/HighResolutionCounter.h"

#include <chrono>

namespace platform {

std::uint64_t HighResolutionCounter() noexcept {
  return static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

}  // namespace platform
