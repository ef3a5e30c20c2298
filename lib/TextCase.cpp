#include "lib/TextCase.h"

#include <locale.h>
#include <wctype.h>

#include "platform/Utf16.h"

namespace {

// The case tables of a UTF-8 locale, independent of the process's own locale setting.
locale_t CaseLocale() {
  static const locale_t Locale = [] {
    locale_t Loaded = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return Loaded ? Loaded : newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(nullptr));
  }();
  return Locale;
}

}  // namespace

std::u16string UpperCaseText(std::u16string_view Text) {
  std::u16string Result;
  Result.reserve(Text.size());
  for (std::size_t I = 0; I < Text.size();) {
    const char32_t CodePoint = platform::NextCodePoint(Text, I);
    // An unpaired surrogate is kept as it is.
    const wint_t Upper =
        platform::IsSurrogate(CodePoint) ? CodePoint : towupper_l(static_cast<wint_t>(CodePoint), CaseLocale());
    platform::AppendCodePoint(Result, static_cast<char32_t>(Upper));
  }
  return Result;
}
