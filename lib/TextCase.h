#pragma once
#include <string>
#include <string_view>

// Upper case by the Unicode simple case mapping (one code point to one, as the locale's rules do).
std::u16string UpperCaseText(std::u16string_view Text);
