#pragma once
#include <string_view>

#include "platform/IoResult.h"

namespace platform {

// Writes all bytes to the descriptor at its position, going on after interrupted or partial
// writes: the bytes written and, when the system stopped writing, the error.
TIoResult WriteAll(int Handle, std::string_view Bytes);

}  // namespace platform
