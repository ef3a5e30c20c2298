/*
 * Compares code unit by code unit after folding; texts of different length are unequal.
 */
#include "cipher/algorithm/TextCompare.h"

#include <algorithm>

namespace {

char16_t FoldCase(char16_t c) {
  // 0xD7 is the multiplication sign, which has no lower case.
  if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return static_cast<char16_t>(c + 32);
  return c;
}

}  // namespace

bool SameText(std::u16string_view a, std::u16string_view b) {
  return std::ranges::equal(a, b, [](char16_t x, char16_t y) { return FoldCase(x) == FoldCase(y); });
}
