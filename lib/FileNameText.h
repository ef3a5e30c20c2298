#pragma once
#include <string>
#include <string_view>

#include "platform/PathDelimiters.h"

// Text operations on file names (UTF-16), with the delimiters of this platform
// (platform/PathDelimiters.h: '/' on POSIX; '\' and '/' on Windows, where a drive's ':' ends a
// part as well).

inline constexpr char16_t PathDelim = platform::PathDelimiter;

// Removes every leading and trailing character with a code of 32 or lower.
std::u16string TrimText(std::u16string_view Text);
// Everything up to the last delimiter; the delimiter itself is kept only when it starts the text,
// follows another delimiter or ends a drive ("/a/b" -> "/a", "/a" -> "/", "b" -> "", on Windows
// "C:\a" -> "C:\").
std::u16string ExtractFileDir(std::u16string_view FileName);
// Everything after the last delimiter.
std::u16string ExtractFileName(std::u16string_view FileName);
// From the last dot to the end, dot included, when no delimiter follows that dot; else empty.
std::u16string ExtractFileExt(std::u16string_view FileName);
// Replaces the extension (or appends Extension when there is none).
std::u16string ChangeFileExt(std::u16string_view FileName, std::u16string_view Extension);
// Appends the platform's delimiter unless the text already ends with a delimiter.
std::u16string IncludeTrailingPathDelimiter(std::u16string_view Path);
// File-name part of an archive entry name, where both '/' and '\' delimit.
std::u16string ExtractEntryFileName(std::u16string_view EntryName);
