#pragma once
#include <filesystem>
#include <string_view>

namespace platform {

// A name in Folder that nobody is likely to use: ".sealwise-" and 12 random hexadecimal digits.
std::filesystem::path TemporaryNameIn(const std::filesystem::path& Folder);

// True for a name that TemporaryNameIn gives (the last part of a path).
bool IsTemporaryName(std::string_view Name);

}  // namespace platform
