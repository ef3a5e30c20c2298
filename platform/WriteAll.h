#pragma once
#include <string_view>

namespace platform {

// Writes all bytes to the descriptor, going on after interrupted or partial writes; false when
// the system stops writing (errno tells why).
bool WriteAll(int Handle, std::string_view Bytes);

}  // namespace platform
