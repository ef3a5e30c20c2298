#pragma once
#include <cstdint>
#include <string>

struct TPassGenParams {
  bool Special = false;
  bool Upper = false;
  bool Lower = false;
  bool Digits = false;
  int32_t CountSpecial = 0;
  int32_t CountUpper = 0;
  int32_t CountLower = 0;
  int32_t CountDigits = 0;
};

// A random password of Len characters from the wanted classes; every wanted class is present when
// Len allows it, no character occurs more than Len / 8 + 1 times, no two neighbours are equal.
// Empty when no class is wanted or Len < 1.
std::u16string GeneratePassword(int Len, bool Special, bool Upper, bool Lower, bool Digits);
// A uniformly drawn code from 0 to the highest code of the widest wanted class.
int RandomCharCode(TPassGenParams Params);
// Non-overlapping occurrences of Sub in S, ignoring letter case; 0 for an empty Sub.
int CountOccurrences(const std::u16string& Sub, const std::u16string& S);
