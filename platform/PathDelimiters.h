#pragma once
#include <string_view>

namespace platform {

// How this system writes file names: the delimiter it puts between folders, the characters that
// it reads as one, and those that end a folder part of a name (on Windows '/' delimits as '\'
// does, and the drive's ':' ends a part too: "C:a.txt").
#ifdef _WIN32
inline constexpr char16_t PathDelimiter = u'\\';
inline constexpr std::u16string_view FolderDelimiters = u"\\/";
inline constexpr std::u16string_view NamePartEnds = u"\\/:";
#else
inline constexpr char16_t PathDelimiter = u'/';
inline constexpr std::u16string_view FolderDelimiters = u"/";
inline constexpr std::u16string_view NamePartEnds = u"/";
#endif

}  // namespace platform
