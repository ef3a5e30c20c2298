#pragma once
// Names of parameterised cases. Without them gtest names a case by its position and lists the
// parameter's raw bytes, which differ from build to build.
#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>

// "<position>_<text>": the text's ASCII letters and digits, each run of other characters as one
// '_'. The position keeps names unique where texts differ only in other characters.
inline std::string CaseName(std::size_t Index, std::u16string_view Text) {
  std::string Name = std::to_string(Index);
  bool Gap = true;
  for (const char16_t Char : Text) {
    if (Char < 0x80 && std::isalnum(static_cast<unsigned char>(Char))) {
      if (Gap) Name += '_';
      Name += static_cast<char>(Char);
      Gap = false;
    } else {
      Gap = true;
    }
  }
  return Name;
}
