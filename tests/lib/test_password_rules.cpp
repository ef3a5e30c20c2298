#include <gtest/gtest.h>

#include <string>

#include "lib/PasswordRules.h"

namespace {

TEST(PasswordRules, LossyMeansOver16CodeUnitsWithCharactersWindows1252CannotHold) {
  const struct {
    std::u16string Password;
    bool Lossy;
  } Cases[] = {
      {u"Grüße aus Köln, 5 € für Straße", false},  // all in the code page, € included
      {std::u16string(16, u'ж'), false},           // 16 units: the key is the text's own bytes
      {std::u16string(17, u'ж'), true},
      {u"Kennwort mit Ā über 16", true},      // a best fit ('A') loses the character as well
      {u"Kennwort mit 🙂 über 16", true},  // one '?' for the pair
      {u"Kennwort mit 🙂", false},          // 15 units
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Password.size());
    EXPECT_EQ(IsLossyPassword(Case.Password), Case.Lossy);
  }
}

TEST(PasswordRules, LengthCountsAfterTrimmingBlanksAndControlCharacters) {
  EXPECT_TRUE(IsLongEnoughPassword(u"  abcdef  "));
  EXPECT_TRUE(IsLongEnoughPassword(u"ab  cd"));
  EXPECT_FALSE(IsLongEnoughPassword(u"\tabcde\r\n"));
  EXPECT_FALSE(IsLongEnoughPassword(u"      "));
}

}  // namespace
