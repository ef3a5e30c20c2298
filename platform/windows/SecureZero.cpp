/*
 * Zeroes memory with a call the compiler may not optimize away.
 */
#include "platform/SecureZero.h"

#include <windows.h>

namespace platform {

void SecureZero(void* data, std::size_t size) noexcept {
  if (data != nullptr && size > 0) SecureZeroMemory(data, size);
}

}  // namespace platform
