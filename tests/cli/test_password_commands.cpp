/*
 * Tests the commands that generate and rate passwords, through the output and exit code of the
 * tool. Generated passwords are random, so they are checked by their properties: length, character
 * classes and no equal neighbours. Ratings are fixed, so each input is paired with the exact line
 * it must print.
 */
#include <gtest/gtest.h>

#include "CliTestSupport.h"

using namespace cli_test;

namespace {

enum TClass { Special, Upper, Lower, Digit, NoClass };

// Plain range checks keep the result independent of the locale. The blank, the apostrophe and
// bytes outside ASCII end up in NoClass, which no case expects, so one such character in a
// generated password fails the test.
TClass ClassOf(char Char) {
  if (Char >= 'A' && Char <= 'Z') return Upper;
  if (Char >= 'a' && Char <= 'z') return Lower;
  if (Char >= '0' && Char <= '9') return Digit;
  if (Char > ' ' && Char < 127 && Char != '\'') return Special;
  return NoClass;
}

TEST(GenerateTest, LengthAndClasses) {
  struct Case {
    std::vector<std::string> Args;
    std::size_t Length;
    std::set<TClass> Classes;
  };
  // The first case fixes the defaults: 6 characters from upper case letters and digits. Naming
  // classes replaces that default choice, as --digits alone gives only digits.
  const Case Cases[] = {
      {{}, 6, {Upper, Digit}},
      {{"--length", "32", "--digits"}, 32, {Digit}},
      {{"--length=12", "--lower"}, 12, {Lower}},
      {{"--special", "--upper", "--lower", "--digits"}, 6, {Special, Upper, Lower, Digit}},
      {{"--length", "20", "--special", "--lower"}, 20, {Special, Lower}},
  };
  for (const Case& C : Cases) {
    std::vector<std::string> Args = {"generate"};
    Args.insert(Args.end(), C.Args.begin(), C.Args.end());
    SCOPED_TRACE(testing::PrintToString(Args));
    // One random password could meet the rules by luck, so each case runs ten times.
    for (int Round = 0; Round < 10; ++Round) {
      TCliResult Result = RunCli(Args);
      ASSERT_EQ(Result.ExitCode, 0) << Result.Err;
      ASSERT_EQ(Result.Out.size(), C.Length + 1) << Result.Out;
      ASSERT_EQ(Result.Out.back(), '\n');
      const std::string Password = Result.Out.substr(0, C.Length);
      std::set<TClass> Seen;
      for (std::size_t I = 0; I < Password.size(); ++I) {
        Seen.insert(ClassOf(Password[I]));
        if (I > 0) {
          EXPECT_NE(Password[I], Password[I - 1]) << Password;
        }
      }
      // Equality works both ways: no foreign class may occur and no requested one may be absent.
      // With four classes and 6 characters, that leaves only two places free.
      EXPECT_EQ(Seen, C.Classes) << Password;
    }
  }
}

TEST(RateTest, ScoresAndRatings) {
  // Doubled letters add nothing (both "abcdefgh" and its doubled form score 15), and only the
  // first line counts. A score of 0 is printed without a rating word.
  const std::pair<std::string, std::string> Cases[] = {
      {"   \n", "0\n"},
      {"abcdefgh\n", "15 Sehr unsicher\n"},
      {"aabbccddeeffgghh\n", "15 Sehr unsicher\n"},
      {"zzzzzzzzzzzz\n", "1 Sehr unsicher\n"},
      {"A1B2C3\n", "33 Mittelm\xC3\xA4\xC3\x9Fig\n"},
      {"A1B2C3\r\n", "33 Mittelm\xC3\xA4\xC3\x9Fig\n"},
      {"A1B2C3\nsecond line that is not read!\n", "33 Mittelm\xC3\xA4\xC3\x9Fig\n"},
      {"aA1!bB2?\n", "60 Sicher\n"},
      {"aA1!bB2?cC3#dD\n", "100 Sehr sicher\n"},
      {"aA1!bB2?cC3#d\n", "97 Sehr sicher\n"},
      {"ab cd\n", "9 Sehr unsicher\n"},
      {"''\xC3\xA4\xC3\xB6\n", "0\n"},
  };
  for (const auto& [Input, Expected] : Cases) {
    SCOPED_TRACE(testing::PrintToString(Input));
    TCliOptions Options;
    Options.Stdin = Input;
    TCliResult Result = RunCli({"rate"}, Options);
    EXPECT_EQ(Result.ExitCode, 0) << Result.Err;
    EXPECT_EQ(Result.Out, Expected);
  }
}

// With no password there is nothing to rate: a clear refusal, not a score of 0.
TEST(RateTest, NothingToRateIsRefused) {
  // A line of blanks scores 0, but a line with no characters at all is refused, whether or not it
  // has a line ending.
  for (const std::string Input : {"", "\n", "\r\n"}) {
    SCOPED_TRACE(testing::PrintToString(Input));
    TCliOptions Options;
    Options.Stdin = Input;
    TCliResult Result = RunCli({"rate"}, Options);
    EXPECT_EQ(Result.ExitCode, 1);
    EXPECT_EQ(Result.Out, "");
    EXPECT_TRUE(Result.Err.starts_with("sealwise-cli: error: nothing to rate")) << Result.Err;
  }
}

}  // namespace
