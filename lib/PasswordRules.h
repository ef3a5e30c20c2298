#pragma once
#include <cstddef>
#include <string_view>

// What an encryption password must be, in the window and in the command-line tool alike, so that
// every file either writes opens in the other. Decryption takes any non-empty password.
inline constexpr std::size_t MinPasswordLength = 6;

// At least MinPasswordLength characters once the blanks and control characters at both ends are
// trimmed (the key is still made from the whole text).
bool IsLongEnoughPassword(std::u16string_view Password);

// A password of more than 16 code units is hashed in Windows code page 1252, where every character
// the code page cannot hold becomes another one ('?' or a best fit): such a password shares its key
// with others, and encryption refuses it.
bool IsLossyPassword(std::u16string_view Password);
