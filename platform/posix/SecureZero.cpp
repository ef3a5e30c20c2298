/*
 * Zeroes memory through explicit_bzero, which the compiler may not drop as a dead store.
 */
#include "platform/SecureZero.h"

#include <string.h>

namespace platform {

void SecureZero(void* data, std::size_t size) noexcept {
  if (data != nullptr && size > 0) explicit_bzero(data, size);
}

}  // namespace platform
