/*
 * Maps single code points to upper case under a locale of its own, whatever the process's current
 * locale is.
 */
#include "platform/CaseMapping.h"

#include <locale.h>
#include <wctype.h>

namespace platform {
namespace {

locale_t CaseLocale() {
  // Created once, on first use, and kept; "C" stands in where "C.UTF-8" cannot be loaded.
  static const locale_t Locale = [] {
    locale_t Loaded = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return Loaded ? Loaded : newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(nullptr));
  }();
  return Locale;
}

}  // namespace

char32_t UpperCaseCodePoint(char32_t CodePoint) {
  return static_cast<char32_t>(towupper_l(static_cast<wint_t>(CodePoint), CaseLocale()));
}

}  // namespace platform
