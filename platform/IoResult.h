#pragma once
#include <cstdint>

namespace platform {

// What a file call that yields a number returns: the number (the bytes a transfer moved, a size, a
// position) and the errno value of its failure, 0 when it succeeded. A transfer that stops part
// way keeps the bytes it moved in Value beside its Error; a size or position is -1 on failure.
struct TIoResult {
  std::int64_t Value = 0;
  int Error = 0;
};

}  // namespace platform
