/*
 * Fills a buffer from getrandom, going on after short or interrupted calls. On false the buffer
 * may be partly filled and must not be used.
 */
#include "platform/SystemRandom.h"

#include <sys/random.h>

#include <cerrno>

namespace platform {

bool FillSystemRandom(void* buffer, std::size_t size) noexcept {
  auto* out = static_cast<unsigned char*>(buffer);
  while (size > 0) {
    const ssize_t got = getrandom(out, size, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    out += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

}  // namespace platform
