#pragma once
#include <string>
#include <string_view>

namespace platform {

// UTF-16 to Windows code page 1252, as the system's wide-to-multibyte conversion does without
// flags. Characters of the code page become their byte (the unassigned 0x81, 0x8D, 0x8F, 0x90 and
// 0x9D map from the code points of the same value). Best fit is modelled for the Latin
// Extended-A letters that carry a diacritic on an ASCII letter (U+0100 -> 'A', U+0141 -> 'L')
// and for the fullwidth ASCII forms (U+FF01..U+FF5E). Everything else becomes '?': one per
// character, so a valid surrogate pair gives a single '?', a lone surrogate one '?' as well.
// No terminating zero is added.
std::string ToAnsi(std::u16string_view text);

// Windows code page 1252 to UTF-16; every byte has a character.
std::u16string FromAnsi(std::string_view bytes);

}  // namespace platform
