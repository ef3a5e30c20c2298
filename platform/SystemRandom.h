#pragma once
#include <cstddef>

namespace platform {

// Fills the buffer from the operating system's cryptographic random source; false when it fails.
bool FillSystemRandom(void* buffer, std::size_t size) noexcept;

}  // namespace platform
