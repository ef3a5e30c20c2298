/*
 * Builds a password by rejection: a code is drawn, classified, and kept only if its class is
 * wanted and the repetition rules allow it; otherwise the same position is drawn again. Counters
 * of accepted characters per class steer the last positions towards classes still missing. Random
 * numbers come from one helper that throws when the system source fails, so no weaker source steps
 * in.
 */
#include "lib/PasswordGenerator.h"

#include <cstdint>
#include <stdexcept>

#include "lib/CharacterClasses.h"
#include "lib/TextCase.h"
#include "platform/SecureZero.h"
#include "platform/SystemRandom.h"

namespace {

// Uniform in 0 .. Range - 1 from the system's cryptographic source; draws above the largest
// multiple of Range are drawn again, so no value is favoured.
int RandomBelow(std::uint32_t Range) {
  // Range must not be 0. For Range 127 the remainder is 15 and Limit 4294967280, a multiple of
  // 127; the 16 draws from there up are repeated.
  const std::uint32_t Limit = UINT32_MAX - UINT32_MAX % Range;
  std::uint32_t Draw = 0;
  do {
    if (!platform::FillSystemRandom(&Draw, sizeof Draw)) {
      throw std::runtime_error("RandomCharCode - The system random source failed.");
    }
  } while (Draw >= Limit);
  const int Result = static_cast<int>(Draw % Range);
  platform::SecureZero(&Draw, sizeof Draw);
  return Result;
}

bool IsWanted(const TPassGenParams& Params, TCharClass Class) {
  switch (Class) {
    case TCharClass::ccSpecial:
      return Params.Special;
    case TCharClass::ccUpper:
      return Params.Upper;
    case TCharClass::ccLower:
      return Params.Lower;
    case TCharClass::ccDigits:
      return Params.Digits;
    case TCharClass::ccNone:
      break;
  }
  return false;
}

// Digits also take the default branch, so callers check IsWanted first; otherwise ccNone would be
// counted as a digit.
int32_t& CounterOf(TPassGenParams& Params, TCharClass Class) {
  switch (Class) {
    case TCharClass::ccSpecial:
      return Params.CountSpecial;
    case TCharClass::ccUpper:
      return Params.CountUpper;
    case TCharClass::ccLower:
      return Params.CountLower;
    default:
      return Params.CountDigits;
  }
}

constexpr TCharClass ClassOrder[] = {TCharClass::ccSpecial, TCharClass::ccUpper, TCharClass::ccLower,
                                     TCharClass::ccDigits};

// The first wanted class, in the generator's order, that the password still lacks.
TCharClass FirstMissingClass(TPassGenParams& Params) {
  for (TCharClass Class : ClassOrder) {
    if (IsWanted(Params, Class) && CounterOf(Params, Class) == 0) return Class;
  }
  return TCharClass::ccNone;
}

TPassGenParams OnlyClass(TCharClass Class) {
  TPassGenParams Params;
  Params.Special = Class == TCharClass::ccSpecial;
  Params.Upper = Class == TCharClass::ccUpper;
  Params.Lower = Class == TCharClass::ccLower;
  Params.Digits = Class == TCharClass::ccDigits;
  return Params;
}

// The highest code of the widest wanted class.
int HighestCode(const TPassGenParams& Params) {
  // Tested from the highest code down, since the bound must cover every wanted class: Upper with
  // Digits gives 'Z', which lies above '9'.
  if (Params.Special) return '~';
  if (Params.Lower) return 'z';
  if (Params.Upper) return 'Z';
  if (Params.Digits) return '9';
  return '~';
}

// The completion rule: from Len - 4 characters on, the first missing class is served;
// -1 when the served draw misses that class and the candidate is dropped.
int CandidateCode(TPassGenParams& Params, int Len, std::size_t Length) {
  // With Len 12 the first eight characters are free; from Length 8 on, four places remain, one for
  // each possible class. With Len below 4 there may be fewer places than wanted classes.
  const int Code = RandomCharCode(Params);
  if (static_cast<int>(Length) < Len - 4) return Code;
  const TCharClass Missing = FirstMissingClass(Params);
  if (Missing == TCharClass::ccNone) return Code;
  // OnlyClass merely lowers the upper bound: a draw for digits runs from 0 to '9' and mostly hits
  // other codes, hence the class check on the result.
  const int Served = RandomCharCode(OnlyClass(Missing));
  return CharClassOf(Served) == Missing ? Served : -1;
}

// For Len 12 the limit is 2. The count ignores case, so 'a' and 'A' share it, while the neighbour
// test is exact and lets "aA" pass. Digits alone still suffice: the nine digits other than the
// last one offer 9 * (Len / 8 + 1) places, more than Len.
bool IsAcceptable(char16_t Char, const std::u16string& Password, int Len) {
  if (!Password.empty() && Password.back() == Char) return false;
  return CountOccurrences(std::u16string(1, Char), Password) < Len / 8 + 1;
}

}  // namespace

// The added 1 makes the highest code itself drawable: '9' is 57, so the range is 58.
int RandomCharCode(TPassGenParams Params) { return RandomBelow(static_cast<std::uint32_t>(HighestCode(Params)) + 1); }

int CountOccurrences(const std::u16string& Sub, const std::u16string& S) {
  if (Sub.empty()) return 0;
  const std::u16string Wanted = UpperCaseText(Sub);
  std::u16string Text = UpperCaseText(S);
  int Count = 0;
  for (std::size_t Pos = Text.find(Wanted); Pos != std::u16string::npos; Pos = Text.find(Wanted, Pos + Wanted.size())) {
    ++Count;
  }
  // Text is a copy of the password when called from the generator, so it is zeroed before its
  // memory is released.
  platform::SecureZero(Text.data(), Text.size() * sizeof(char16_t));
  return Count;
}

std::u16string GeneratePassword(int Len, bool Special, bool Upper, bool Lower, bool Digits) {
  TPassGenParams Params{Special, Upper, Lower, Digits, 0, 0, 0, 0};
  std::u16string Password;
  if (Len < 1 || !(Special || Upper || Lower || Digits)) return Password;
  // Room for the full length up front keeps push_back from reallocating and leaving a partial
  // password in freed memory.
  Password.reserve(static_cast<std::size_t>(Len));
  while (static_cast<int>(Password.size()) < Len) {
    const int Code = CandidateCode(Params, Len, Password.size());
    const TCharClass Class = CharClassOf(Code);
    if (!IsWanted(Params, Class)) continue;
    const auto Char = static_cast<char16_t>(Code);
    if (!IsAcceptable(Char, Password, Len)) continue;
    Password.push_back(Char);
    // Counted only after acceptance, so a rejected candidate leaves its class missing and it is
    // served again.
    ++CounterOf(Params, Class);
  }
  return Password;
}
