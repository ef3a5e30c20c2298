#pragma once
#include <vector>

namespace platform {

// The security identifier of the process's user; empty when it cannot be read.
std::vector<unsigned char> UserSid();

}  // namespace platform
