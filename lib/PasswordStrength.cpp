/*
 * Rates a password in steps: trim the ends, collapse runs, count characters per class, then weight
 * the length by how many classes occur. The score is capped at 100 and can be turned into a word.
 * Both working copies of the password are zeroed before the score is returned.
 */
#include "lib/PasswordStrength.h"

#include <algorithm>
#include <array>

#include "lib/CharacterClasses.h"
#include "lib/CryptoConsts.h"
#include "lib/FileNameText.h"
#include "platform/SecureZero.h"

namespace {

// Drops every character that equals the one before it.
std::u16string CollapseRuns(const std::u16string& Text) {
  std::u16string Result;
  for (char16_t Char : Text) {
    if (Result.empty() || Result.back() != Char) Result.push_back(Char);
  }
  return Result;
}

int ScoreOf(const std::u16string& Collapsed) {
  std::array<int, 4> Counts{};
  for (char16_t Char : Collapsed) {
    const TCharClass Class = CharClassOf(Char);
    // The enum value is the index, so the four real classes must have the values 0 to 3.
    if (Class != TCharClass::ccNone) ++Counts[static_cast<std::size_t>(Class)];
  }
  const int Classes = static_cast<int>(std::count_if(Counts.begin(), Counts.end(), [](int C) { return C > 0; }));
  const int InClasses = Counts[0] + Counts[1] + Counts[2] + Counts[3];
  // Multiplying before dividing keeps the fraction until the end. "aab1" collapses to "ab1": two
  // classes, 3 * 3300 / 600 = 16. A single class counts the whole collapsed length, characters
  // without a class included.
  switch (Classes) {
    case 1:
      return static_cast<int>(Collapsed.size()) * 30 / 16;
    case 2:
      return InClasses * 3300 / 600;
    case 3:
      return InClasses * 3900 / 600;
    case 4:
      return InClasses * 4500 / 600;
    default:
      return 0;
  }
}

}  // namespace

int RatePasswordStrength(const std::u16string& Password) {
  std::u16string Trimmed = TrimText(Password);
  std::u16string Collapsed = CollapseRuns(Trimmed);
  // Fourteen characters of four classes would give 105.
  const int Score = std::min(ScoreOf(Collapsed), 100);
  platform::SecureZero(Trimmed.data(), Trimmed.size() * sizeof(char16_t));
  platform::SecureZero(Collapsed.data(), Collapsed.size() * sizeof(char16_t));
  return Score;
}

std::u16string PasswordStrengthText(int Score) {
  if (Score < 1 || Score > 100) return {};
  if (Score <= 20) return std::u16string(SStrengthVeryWeak);
  if (Score <= 30) return std::u16string(SStrengthWeak);
  if (Score <= 50) return std::u16string(SStrengthMedium);
  if (Score <= 80) return std::u16string(SStrengthStrong);
  return std::u16string(SStrengthVeryStrong);
}
