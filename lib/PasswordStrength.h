#pragma once
#include <string>

// Score from 0 to 100: length and the mixing of character classes; runs of one character count once.
int RatePasswordStrength(const std::u16string& Password);
// The German rating word of a score; empty outside 1 to 100.
std::u16string PasswordStrengthText(int Score);
