#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// UTF-16 is the system's string form; these convert at the edges (files, terminal, paths).
// Invalid sequences become U+FFFD.
std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);
// Nothing when the text is not valid UTF-8 (a name must not silently become another one).
std::optional<std::u16string> FromUtf8Exact(std::string_view text);
// Whether FromUtf8Exact would take the text; makes no copy of it.
bool IsValidUtf8(std::string_view text);
std::filesystem::path ToPath(std::u16string_view text);
std::u16string FromPath(const std::filesystem::path& path);

// The code point at text[i], a surrogate pair taken as one; an unpaired surrogate is returned
// as it stands. Advances i past it.
char32_t NextCodePoint(std::u16string_view text, std::size_t& i);
bool IsSurrogate(char32_t cp);
void AppendCodePoint(std::u16string& out, char32_t cp);

}  // namespace platform
