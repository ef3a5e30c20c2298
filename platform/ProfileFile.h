#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// Profile (INI) files as Windows keeps them: section and key names compare case-insensitively;
// a new file is written as Windows-1252 text with CRLF line ends; an existing file is updated in
// place (its encoding, other lines, keys and sections kept). Every write goes to disk at once.

// Profile files are small; a larger one is not read (a hostile one must not exhaust memory).
inline constexpr std::uintmax_t MaxProfileFileSize = 16u << 20;

using ProfileLines = std::vector<std::pair<std::u16string, std::u16string>>;

// Sets Key=Value in Section, adding the section or the key when missing. False when the file
// cannot be read or written, or when a name or the value holds a line break (which would let it
// forge other lines); the file is then unchanged.
bool WriteProfileString(const std::filesystem::path& FileName, std::u16string_view Section, std::u16string_view Key,
                        std::u16string_view Value);

// The key/value pairs of Section in file order (trimmed); empty when the file or section is missing.
ProfileLines ReadProfileSection(const std::filesystem::path& FileName, std::u16string_view Section);

}  // namespace platform
