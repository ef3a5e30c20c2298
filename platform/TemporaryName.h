#pragma once
#include <filesystem>

namespace platform {

// A name in Folder that nobody is likely to use: ".sealwise-" and 12 random hexadecimal digits.
std::filesystem::path TemporaryNameIn(const std::filesystem::path& Folder);

}  // namespace platform
