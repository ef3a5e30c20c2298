/*
 * Generates many random passwords and holds each one against a set of rules, since no single
 * result can be predicted. A choice of character classes runs through generation and check alike,
 * so the expected classes come from the same flags that were asked for. Further tests draw large
 * samples to show that the full range of characters and codes is reached. The counting of
 * occurrences is tested by itself with fixed texts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "lib/CharacterClasses.h"
#include "lib/PasswordGenerator.h"
#include "platform/Utf16.h"
#include "support/CaseName.h"

namespace {

// The flags stand in the order in which GeneratePassword takes them, and the brace lists below
// rely on that order.
struct TChoice {
  bool Special, Upper, Lower, Digits;
  // A character of class ccNone is unwanted under every choice, so anything outside the four
  // classes fails the check.
  bool Wants(TCharClass Class) const {
    switch (Class) {
      case TCharClass::ccSpecial:
        return Special;
      case TCharClass::ccUpper:
        return Upper;
      case TCharClass::ccLower:
        return Lower;
      case TCharClass::ccDigits:
        return Digits;
      case TCharClass::ccNone:
        break;
    }
    return false;
  }
  // Each true flag adds 1, so {false, true, false, true} gives 2.
  int ClassCount() const { return Special + Upper + Lower + Digits; }
};

std::u16string Generate(int Len, const TChoice& Choice) {
  return GeneratePassword(Len, Choice.Special, Choice.Upper, Choice.Lower, Choice.Digits);
}

// Folds ASCII letters to upper case, 'a' (97) to 'A' (65), so that both cases of a letter share
// one count in the repetition limit.
char16_t Folded(char16_t Char) { return Char >= u'a' && Char <= u'z' ? Char - 32 : Char; }

// Every rule a generated password must keep.
void ExpectWellFormed(const std::u16string& Password, int Len, const TChoice& Choice) {
  SCOPED_TRACE(platform::ToUtf8(Password));
  // A wrong length ends this helper at once, because the limits below are worked out from Len.
  ASSERT_EQ(static_cast<int>(Password.size()), Len);
  std::set<TCharClass> Present;
  std::map<char16_t, int> Occurrences;
  for (std::size_t I = 0; I < Password.size(); ++I) {
    const TCharClass Class = CharClassOf(Password[I]);
    EXPECT_TRUE(Choice.Wants(Class)) << "character " << int(Password[I]) << " of an unwanted class";
    Present.insert(Class);
    ++Occurrences[Folded(Password[I])];
    // Neighbours are compared with case, so "aA" passes here although both letters count as one
    // character in Occurrences.
    if (I > 0) {
      EXPECT_NE(Password[I], Password[I - 1]) << "equal neighbours at " << I;
    }
  }
  // The limit grows by one with every eight characters: 7 / 8 + 1 = 1 means no repeats at all at
  // length 7, length 8 allows 2 of a character and length 32 allows 5.
  for (const auto& [Char, Count] : Occurrences) EXPECT_LE(Count, Len / 8 + 1) << "character " << int(Char);
  // A password shorter than the number of classes cannot hold them all, such as length 3 with four
  // classes. From that number on every chosen class must occur; unwanted ones have already failed
  // above.
  if (Len >= Choice.ClassCount()) {
    EXPECT_EQ(static_cast<int>(Present.size()), Choice.ClassCount());
  }
}

class GeneratedPasswords : public testing::TestWithParam<TChoice> {};

TEST_P(GeneratedPasswords, KeepLengthClassesRepetitionLimitAndNeighbours) {
  // The lengths cover both sides of each step of the repetition limit: 7 and 8, 15 and 16, 23 and
  // 24, 31 and 32. Lengths 1 to 4 reach the cases where classes may be missing.
  for (int Len : {1, 2, 3, 4, 5, 6, 7, 8, 15, 16, 23, 24, 31, 32}) {
    SCOPED_TRACE(Len);
    for (int Round = 0; Round < 60; ++Round) ExpectWellFormed(Generate(Len, GetParam()), Len, GetParam());
  }
}

INSTANTIATE_TEST_SUITE_P(ClassChoices, GeneratedPasswords,
                         testing::Values(TChoice{false, true, false, true},  // the main window's choice
                                         TChoice{true, true, true, true}, TChoice{false, false, false, true},
                                         TChoice{true, false, false, false}, TChoice{false, true, true, false},
                                         TChoice{false, false, true, false}, TChoice{true, false, true, true}),
                         [](const testing::TestParamInfo<TChoice>& Info) {
                           const TChoice& Choice = Info.param;
                           return CaseName(Info.index, std::u16string(Choice.Special ? u" Special" : u"") +
                                                           (Choice.Upper ? u" Upper" : u"") +
                                                           (Choice.Lower ? u" Lower" : u"") +
                                                           (Choice.Digits ? u" Digits" : u""));
                         });

TEST(GeneratePassword, EmptyWithoutClassesOrLength) {
  EXPECT_EQ(GeneratePassword(8, false, false, false, false), u"");
  EXPECT_EQ(GeneratePassword(0, true, true, true, true), u"");
  EXPECT_EQ(GeneratePassword(-5, true, true, true, true), u"");
}

TEST(GeneratePassword, ProducesTheEdgesOfEveryClassButNeverTheApostropheOrBlank) {
  std::set<char16_t> Seen;
  // 400 rounds of 32 give 12800 characters for 93 possible ones, so that a character missing by
  // chance is very unlikely.
  for (int Round = 0; Round < 400; ++Round) {
    for (char16_t Char : GeneratePassword(32, true, true, true, true)) Seen.insert(Char);
  }
  for (char16_t Char : std::u16string(u"~!/:@[`{Zz09AaM")) EXPECT_TRUE(Seen.count(Char)) << int(Char);
  EXPECT_FALSE(Seen.count(u'\''));
  EXPECT_FALSE(Seen.count(u' '));
  // ASCII has 94 visible characters; 62 are letters and digits, which leaves 32 specials, or 31
  // without the apostrophe.
  EXPECT_EQ(Seen.size(), 31u + 26u + 26u + 10u);
}

TEST(GeneratePassword, DigitsOnlyReachesEveryDigit) {
  std::set<char16_t> Seen;
  for (int Round = 0; Round < 20; ++Round) {
    for (char16_t Char : GeneratePassword(32, false, false, false, true)) Seen.insert(Char);
  }
  EXPECT_EQ(Seen, (std::set<char16_t>{u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8', u'9'}));
}

TEST(RandomCharCode, CoversZeroToTheHighestCodeOfTheWidestClass) {
  struct TBound {
    TPassGenParams Params;
    int Highest;
  };
  // Each bound is the code of the last character in the widest class chosen: '~' is 126, 'z' 122,
  // 'Z' 90 and '9' 57. With no class chosen the range is the full one, up to 126.
  const TBound Bounds[] = {{{true, false, false, true}, 126},
                           {{false, true, true, false}, 122},
                           {{false, true, false, true}, 90},
                           {{false, false, false, true}, 57},
                           {{false, false, false, false}, 126}};
  for (const TBound& Bound : Bounds) {
    SCOPED_TRACE(Bound.Highest);
    std::set<int> Seen;
    for (int Draw = 0; Draw < 20000; ++Draw) Seen.insert(RandomCharCode(Bound.Params));
    // Lowest, highest and number of distinct codes together prove that there is no gap: from 0 to
    // 57 there must be 58.
    EXPECT_EQ(*Seen.begin(), 0);
    EXPECT_EQ(*Seen.rbegin(), Bound.Highest);
    EXPECT_EQ(static_cast<int>(Seen.size()), Bound.Highest + 1);
  }
}

// A match uses up its characters: in "aaa" the first "aa" leaves a single 'a', so the count is 1,
// while "aaaa" holds two. An empty search text counts 0.
TEST(CountOccurrences, IgnoresCaseAndCountsWithoutOverlap) {
  EXPECT_EQ(CountOccurrences(u"ab", u"xABxab"), 2);
  EXPECT_EQ(CountOccurrences(u"aa", u"aaa"), 1);
  EXPECT_EQ(CountOccurrences(u"aa", u"aaaa"), 2);
  EXPECT_EQ(CountOccurrences(u"", u"abc"), 0);
  EXPECT_EQ(CountOccurrences(u"a", u""), 0);
  EXPECT_EQ(CountOccurrences(u"Ä", u"äÄa"), 2);
  EXPECT_EQ(CountOccurrences(u"1", u"1!1"), 2);
}

}  // namespace
