#include <gtest/gtest.h>

#include "platform/CaseMapping.h"

namespace {

// The simple case mapping on both platforms (the C.UTF-8 tables on POSIX, the invariant locale
// and its missing variant letters on Windows): one code point to one, letters without a single
// upper case unchanged. Both builds were once compared over every code point (the Windows one
// under wine) and agreed.
TEST(CaseMapping, UpperCaseByTheSimpleMapping) {
  struct Case {
    char32_t Lower, Upper;
  } const Cases[] = {
      {U'a', U'A'},
      {U'z', U'Z'},
      {U'A', U'A'},
      {U'1', U'1'},
      {U'\u00E4', U'\u00C4'},
      {U'\u00FE', U'\u00DE'},
      {U'\u00F7', U'\u00F7'},  // division sign
      {U'\u00FF', U'\u0178'},
      {U'\u00DF', U'\u00DF'},  // sharp s has no single upper
      {U'\u00B5', U'\u039C'},  // micro sign
      {U'\u0101', U'\u0100'},
      {U'\u0131', U'I'},
      {U'\u017F', U'S'},       // dotless i, long s
      {U'\u0149', U'\u0149'},  // n preceded by apostrophe
      {U'\u01C5', U'\u01C4'},
      {U'\u01C6', U'\u01C4'},  // title case and lower dz
      {U'\u03C2', U'\u03A3'},
      {U'\u03D0', U'\u0392'},
      {U'\u1C80', U'\u0412'},
      {U'\u03C9', U'\u03A9'},
      {U'\u044F', U'\u042F'},  // final sigma, omega, ya
      {U'\u1E9E', U'\u1E9E'},
      {U'\u2170', U'\u2160'},
      {U'\u24D0', U'\u24B6'},  // roman numeral, circled a
      {U'\uFB00', U'\uFB00'},
      {U'\uFF41', U'\uFF21'},          // ligature ff, fullwidth a
      {U'\U00010428', U'\U00010400'},  // Deseret, beyond the basic plane
  };
  for (const Case& C : Cases)
    EXPECT_EQ(static_cast<unsigned>(platform::UpperCaseCodePoint(C.Lower)), static_cast<unsigned>(C.Upper))
        << std::hex << static_cast<unsigned>(C.Lower);
}

}  // namespace
