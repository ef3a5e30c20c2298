/*
 * Finds the integer range a class records for an operation by scanning its entries in order; names
 * match regardless of ASCII case, the first match wins, and an unlisted name gives nullopt.
 */
#include "cipher/OperationMetadata.h"

#include <algorithm>

namespace {

char16_t LowerAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

bool SameNameIgnoringCase(std::u16string_view a, std::u16string_view b) {
  return std::ranges::equal(a, b, [](char16_t x, char16_t y) { return LowerAscii(x) == LowerAscii(y); });
}

}  // namespace

std::optional<IntegerRange> FindIntegerRange(const IOperationMetadata& Class, std::u16string_view Operation) {
  for (const TOperationRange& Entry : Class.OperationRanges())
    if (SameNameIgnoringCase(Entry.Operation, Operation)) return Entry.Range;
  return std::nullopt;
}
