#pragma once
#include <optional>
#include <string>

namespace platform {

// The value of an environment variable of this process, if it is set.
std::optional<std::string> EnvironmentVariable(const char* name);

}  // namespace platform
