#pragma once

// The four character classes of passwords, in the order the generator tests them.
// The blank, the apostrophe, control characters and codes above 126 belong to none.
enum class TCharClass { ccSpecial, ccUpper, ccLower, ccDigits, ccNone };

constexpr TCharClass CharClassOf(int Code) {
  if (Code >= 'A' && Code <= 'Z') return TCharClass::ccUpper;
  if (Code >= 'a' && Code <= 'z') return TCharClass::ccLower;
  if (Code >= '0' && Code <= '9') return TCharClass::ccDigits;
  if (Code > ' ' && Code <= '~' && Code != '\'') return TCharClass::ccSpecial;
  return TCharClass::ccNone;
}
