#pragma once
#include <cstdint>

namespace platform {

// A fast-running counter, in place of the processor's time-stamp counter.
std::uint64_t HighResolutionCounter() noexcept;

}  // namespace platform
