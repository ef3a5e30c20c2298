#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// UTF-16 is the system's string form; these convert at the edges (files, terminal, paths).
// Invalid sequences become U+FFFD.
std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);
// Whether the text is valid UTF-8, so that FromUtf8 replaces nothing (a name must not silently
// become another one).
bool IsValidUtf8(std::string_view text);
// Paths are built from and read as UTF-16 where the system's names are UTF-16 (Windows), never
// through the narrow code page.
std::filesystem::path ToPath(std::u16string_view text);
std::u16string FromPath(const std::filesystem::path& path);
// A path from UTF-8 text, such as a command line's argument, and the path as UTF-8 text, for
// messages and for libraries that take UTF-8 names on Windows (libzip); where names are bytes
// (POSIX) the bytes stand as they are.
std::filesystem::path PathFromUtf8(std::string_view text);
std::string Utf8FromPath(const std::filesystem::path& path);

// The code point at text[i], a surrogate pair taken as one; an unpaired surrogate is returned
// as it stands. Advances i past it.
char32_t NextCodePoint(std::u16string_view text, std::size_t& i);
bool IsSurrogate(char32_t cp);
void AppendCodePoint(std::u16string& out, char32_t cp);

}  // namespace platform
