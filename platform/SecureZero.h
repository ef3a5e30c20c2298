#pragma once
#include <cstddef>

namespace platform {

// Overwrites memory with zeros in a way the optimiser cannot remove.
void SecureZero(void* data, std::size_t size) noexcept;

}  // namespace platform
