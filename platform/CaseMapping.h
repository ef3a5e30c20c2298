#pragma once

namespace platform {

// The upper case of one code point by the case tables of a UTF-8 locale (the Unicode simple case
// mapping), independent of the process's own locale setting.
char32_t UpperCaseCodePoint(char32_t CodePoint);

}  // namespace platform
