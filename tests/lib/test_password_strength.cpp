/*
 * Pins the password score and the German wording for it with tables of worked values. The first
 * table gives a password and its exact score from 0 to 100, the second a score and its text. The
 * two are tested apart, so a change to the scoring does not disturb the tests of the wording.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "lib/PasswordStrength.h"
#include "platform/Utf16.h"
#include "support/CaseName.h"

namespace {

struct TRatingCase {
  std::u16string Password;
  int Score;
};

class PasswordRating : public testing::TestWithParam<TRatingCase> {};

TEST_P(PasswordRating, Score) {
  EXPECT_EQ(RatePasswordStrength(GetParam().Password), GetParam().Score) << platform::ToUtf8(GetParam().Password);
}

// The scores follow from the characters left after trimming and collapsing runs, with fractions
// dropped. One class gives count * 30 / 16: the nine letters of "abcäöüdef" make 16.875, hence 16,
// and the fifteen specials of the last case make 28.125, hence 28. With more classes the factor
// over 600 is 3300 for two, 3900 for three and 4500 for four: "aAaAaAaA" keeps all eight letters
// and gets 8 * 3300 / 600 = 44, and thirteen characters of four classes make 97.5, hence 97.
INSTANTIATE_TEST_SUITE_P(WorkedExamples, PasswordRating,
                         testing::Values(TRatingCase{u"", 0}, TRatingCase{u" \t \r\n", 0},
                                         TRatingCase{u"abcdefgh", 15},             // one class: 8 * 30 / 16
                                         TRatingCase{u"aabbccddeeffgghh", 15},     // doubled letters collapse
                                         TRatingCase{u" \tabcdefgh\n", 15},        // trimmed first
                                         TRatingCase{u"aaaaaaaaaaaaaaaaaaaa", 1},  // one character left
                                         TRatingCase{u"ABC123", 33},               // two classes: 6 * 3300 / 600
                                         TRatingCase{u"AaBb12!#", 60},             // four classes: 8 * 4500 / 600
                                         TRatingCase{u"abcABC12", 52},             // three classes: 8 * 3900 / 600
                                         TRatingCase{u"aAaAaAaA", 44},             // runs compare case-sensitively
                                         TRatingCase{u"abc def", 13},              // one class: the blank counts
                                         TRatingCase{u"abc 123", 33},              // two classes: the blank does not
                                         TRatingCase{u"abcäöüdef", 16},            // one class: umlauts count too
                                         TRatingCase{u"Aa1!Bb2@Cc3#D", 97},        // 13 class characters
                                         TRatingCase{u"Aa1!Bb2@Cc3#Dd", 100},      // 14 give 105, capped
                                         TRatingCase{u"''ää'\u20ac", 0},           // nothing in a class
                                         TRatingCase{u"~!\"#$%&()*+,-./", 28}),    // specials without the apostrophe
                         [](const testing::TestParamInfo<TRatingCase>& Info) {
                           // The index goes along because googletest needs distinct names, and
                           // some passwords here have no character that a test name may hold.
                           return CaseName(Info.index, Info.param.Password);
                         });

struct TTextCase {
  int Score;
  std::u16string Text;
};

class StrengthText : public testing::TestWithParam<TTextCase> {};

TEST_P(StrengthText, Boundaries) { EXPECT_EQ(PasswordStrengthText(GetParam().Score), GetParam().Text); }

// Both ends of each band are listed, so a limit moved by one fails: 1 to 20, 21 to 30, 31 to 50,
// 51 to 80 and 81 to 100. A score of 0 and scores outside the range have no text.
INSTANTIATE_TEST_SUITE_P(Boundaries, StrengthText,
                         testing::Values(TTextCase{-1, u""}, TTextCase{0, u""}, TTextCase{1, u"Sehr unsicher"},
                                         TTextCase{20, u"Sehr unsicher"}, TTextCase{21, u"Unsicher"},
                                         TTextCase{30, u"Unsicher"}, TTextCase{31, u"Mittelmäßig"},
                                         TTextCase{50, u"Mittelmäßig"}, TTextCase{51, u"Sicher"},
                                         TTextCase{80, u"Sicher"}, TTextCase{81, u"Sehr sicher"},
                                         TTextCase{100, u"Sehr sicher"}, TTextCase{101, u""}),
                         [](const testing::TestParamInfo<TTextCase>& Info) {
                           // The sign is written as a word, since a test name cannot hold '-';
                           // otherwise -1 and 1 would both read "Score 1".
                           return CaseName(Info.index,
                                           (Info.param.Score < 0 ? u"Score minus " : u"Score ") +
                                               platform::FromUtf8(std::to_string(std::abs(Info.param.Score))));
                         });

}  // namespace
