#include "platform/CaseMapping.h"

#include <windows.h>

#include <string>

#include "platform/Utf16.h"

namespace platform {
namespace {

struct TVariantUpper {
  char32_t Variant, Upper;
};

// The letters whose simple upper case has another lower case (micro sign, dotless i, long s,
// title-case digraphs, Greek symbol forms, old Cyrillic forms): the invariant locale's tables map
// each upper case back to its lower case and leave these as they are; the Unicode simple case
// mapping, which the POSIX build has, maps them.
constexpr TVariantUpper VariantUppers[] = {
    {0x00B5, 0x039C}, {0x0131, 0x0049}, {0x017F, 0x0053}, {0x01C5, 0x01C4}, {0x01C8, 0x01C7}, {0x01CB, 0x01CA},
    {0x01F2, 0x01F1}, {0x0345, 0x0399}, {0x03C2, 0x03A3}, {0x03D0, 0x0392}, {0x03D1, 0x0398}, {0x03D5, 0x03A6},
    {0x03D6, 0x03A0}, {0x03F0, 0x039A}, {0x03F1, 0x03A1}, {0x03F5, 0x0395}, {0x1C80, 0x0412}, {0x1C81, 0x0414},
    {0x1C82, 0x041E}, {0x1C83, 0x0421}, {0x1C84, 0x0422}, {0x1C85, 0x0422}, {0x1C86, 0x042A}, {0x1C87, 0x0462},
    {0x1C88, 0xA64A}, {0x1E9B, 0x1E60}, {0x1FBE, 0x0399},
};

}  // namespace

// The invariant locale's upper case, completed by the variant letters; a code point that would
// change its length stays as it is.
char32_t UpperCaseCodePoint(char32_t CodePoint) {
  for (const TVariantUpper& Entry : VariantUppers)
    if (Entry.Variant == CodePoint) return Entry.Upper;
  std::u16string Text;
  AppendCodePoint(Text, CodePoint);
  wchar_t Upper[2];
  const int Length =
      LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, reinterpret_cast<const wchar_t*>(Text.data()),
                    static_cast<int>(Text.size()), Upper, 2, nullptr, nullptr, 0);
  if (Length != static_cast<int>(Text.size())) return CodePoint;
  const std::u16string_view Mapped(reinterpret_cast<const char16_t*>(Upper), static_cast<std::size_t>(Length));
  std::size_t Index = 0;
  return NextCodePoint(Mapped, Index);
}

}  // namespace platform
