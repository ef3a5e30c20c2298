#pragma once
#include <string>
#include <string_view>

// Text operations on file names (UTF-16). The path delimiter is '/' on POSIX; on Windows it is '\',
// and a drive's ':' ends a folder part too.

#ifdef _WIN32
inline constexpr char16_t PathDelim = u'\\';
inline constexpr std::u16string_view FolderDelimiters = u"\\:";
#else
inline constexpr char16_t PathDelim = u'/';
inline constexpr std::u16string_view FolderDelimiters = u"/";
#endif

// Removes every leading and trailing character with a code of 32 or lower.
std::u16string TrimText(std::u16string_view Text);
// Everything up to the last delimiter; the delimiter itself is kept only when it starts the text
// or follows another delimiter ("/a/b" -> "/a", "/a" -> "/", "b" -> ""), or is a drive's ':'
// ("C:\\a" -> "C:\\", "C:a" -> "C:").
std::u16string ExtractFileDir(std::u16string_view FileName);
// Everything after the last delimiter.
std::u16string ExtractFileName(std::u16string_view FileName);
// From the last dot to the end, dot included, when no delimiter follows that dot; else empty.
std::u16string ExtractFileExt(std::u16string_view FileName);
// Replaces the extension (or appends Extension when there is none).
std::u16string ChangeFileExt(std::u16string_view FileName, std::u16string_view Extension);
// Appends the delimiter unless the text already ends with one.
std::u16string IncludeTrailingPathDelimiter(std::u16string_view Path);
// File-name part of an archive entry name, where both '/' and '\' delimit.
std::u16string ExtractEntryFileName(std::u16string_view EntryName);
