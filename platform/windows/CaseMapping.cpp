#include "platform/CaseMapping.h"

#include <windows.h>

#include <string>

#include "platform/Utf16.h"

namespace platform {

// The invariant locale's upper case, which follows the Unicode simple case mapping; a code point
// that would change its length stays as it is.
char32_t UpperCaseCodePoint(char32_t CodePoint) {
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
