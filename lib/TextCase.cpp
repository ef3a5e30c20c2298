#include "lib/TextCase.h"

#include <locale.h>
#include <wctype.h>

namespace {

// The case tables of a UTF-8 locale, independent of the process's own locale setting.
locale_t CaseLocale() {
  static const locale_t Locale = [] {
    locale_t Loaded = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return Loaded ? Loaded : newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(nullptr));
  }();
  return Locale;
}

bool IsHighSurrogate(char16_t Unit) { return Unit >= 0xD800 && Unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t Unit) { return Unit >= 0xDC00 && Unit <= 0xDFFF; }

void AppendCodePoint(std::u16string& Text, char32_t CodePoint) {
  if (CodePoint < 0x10000) {
    Text.push_back(static_cast<char16_t>(CodePoint));
    return;
  }
  CodePoint -= 0x10000;
  Text.push_back(static_cast<char16_t>(0xD800 + (CodePoint >> 10)));
  Text.push_back(static_cast<char16_t>(0xDC00 + (CodePoint & 0x3FF)));
}

}  // namespace

std::u16string UpperCaseText(std::u16string_view Text) {
  std::u16string Result;
  Result.reserve(Text.size());
  for (std::size_t I = 0; I < Text.size(); ++I) {
    char32_t CodePoint = Text[I];
    if (IsHighSurrogate(Text[I]) && I + 1 < Text.size() && IsLowSurrogate(Text[I + 1])) {
      CodePoint = 0x10000 + ((CodePoint - 0xD800) << 10) + (Text[I + 1] - 0xDC00);
      ++I;
    }
    const bool Surrogate = CodePoint >= 0xD800 && CodePoint <= 0xDFFF;  // unpaired: kept as it is
    const wint_t Upper = Surrogate ? CodePoint : towupper_l(static_cast<wint_t>(CodePoint), CaseLocale());
    AppendCodePoint(Result, static_cast<char32_t>(Upper));
  }
  return Result;
}
