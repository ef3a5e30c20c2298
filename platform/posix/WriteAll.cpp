/*
 * Writes until nothing is left, resuming after short writes and signals. On false, a part of the
 * bytes may already be written.
 */
#include "platform/WriteAll.h"

#include <unistd.h>

#include <cerrno>

namespace platform {

bool WriteAll(int Handle, std::string_view Bytes) {
  while (!Bytes.empty()) {
    const ssize_t Written = ::write(Handle, Bytes.data(), Bytes.size());
    if (Written < 0 && errno == EINTR) continue;
    if (Written <= 0) return false;
    Bytes.remove_prefix(static_cast<std::size_t>(Written));
  }
  return true;
}

}  // namespace platform
