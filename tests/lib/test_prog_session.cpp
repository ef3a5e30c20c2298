/*
 * Checks the program's global session record before and after it is filled, and the parser that
 * splits a version text into four numbers and a shortened display text. The parser is tested with
 * accepted texts and with texts that must raise.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "lib/ProgSession.h"
#include "platform/Utf16.h"
#include "support/CaseName.h"

namespace {

// ProgSession is global, so the first checks hold only as long as nothing in the same process has
// called InitProgSession before.
TEST(ProgSession, StartsEmptyAndInitFillsTheFixedValuesAndTheBuildVersion) {
  EXPECT_TRUE(ProgSession.CryptFileExt.empty());
  EXPECT_TRUE(ProgSession.DecryptFileExt.empty());
  EXPECT_TRUE(ProgSession.IniFileName.empty());
  EXPECT_TRUE(ProgSession.ProgVer.Version.empty());
  EXPECT_EQ(ProgSession.ProgVer.Major, 0);

  InitProgSession();

  EXPECT_EQ(ProgSession.CryptFileExt, u".crypt");
  EXPECT_EQ(ProgSession.DecryptFileExt, u".decrypt");
  EXPECT_EQ(ProgSession.IniFileName, u"Sealwise.ini");
  EXPECT_EQ(ProgSession.ProgVer.Major, 1);
  EXPECT_EQ(ProgSession.ProgVer.Minor, 0);
  EXPECT_EQ(ProgSession.ProgVer.Revision, 0);
  EXPECT_EQ(ProgSession.ProgVer.Build, 0);
  EXPECT_EQ(ProgSession.ProgVer.Version, u"1.0");
  // InitProgSession leaves the program name and folder empty.
  EXPECT_TRUE(ProgSession.ProgrammName.empty());
  EXPECT_TRUE(ProgSession.Dirs.ProgrammDir.empty());
}

struct TVersionCase {
  std::u16string Text;
  int32_t Major, Minor, Revision, Build;
  std::u16string Version;
};

class VersionParsing : public testing::TestWithParam<TVersionCase> {};

TEST_P(VersionParsing, NumbersAndText) {
  const TVersionCase& Case = GetParam();
  const TProgVer Ver = ParseProgramVersion(Case.Text);
  EXPECT_EQ(Ver.Major, Case.Major);
  EXPECT_EQ(Ver.Minor, Case.Minor);
  EXPECT_EQ(Ver.Revision, Case.Revision);
  EXPECT_EQ(Ver.Build, Case.Build);
  EXPECT_EQ(Ver.Version, Case.Version);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, VersionParsing,
    testing::Values(TVersionCase{u"1.0.0.0", 1, 0, 0, 0, u"1.0"}, TVersionCase{u"1.2.3.0", 1, 2, 3, 0, u"1.2.3"},
                    TVersionCase{u"1.2.0.4", 1, 2, 0, 4, u"1.2.0.4"}, TVersionCase{u"2", 2, 0, 0, 0, u"2.0"},
                    TVersionCase{u"3.1.4", 3, 1, 4, 0, u"3.1.4"}, TVersionCase{u"3.1.0", 3, 1, 0, 0, u"3.1"},
                    TVersionCase{u"1.2.3.4.x", 1, 2, 3, 4, u"1.2.3.4"},
                    TVersionCase{u" 4 5 . 06 ", 4, 5, 6, 0, u"4.5.6"}, TVersionCase{u"", 0, 0, 0, 0, u""}),
    [](const testing::TestParamInfo<TVersionCase>& Info) { return CaseName(Info.index, Info.param.Text); });

TEST(VersionParsing, APieceThatIsNoDecimalNumberRaises) {
  // An empty piece between or after dots raises, as do letters behind digits. The last text is a
  // plain number but exceeds the 32-bit maximum of 2147483647.
  for (const std::u16string Text : {u"1.x.0.0", u"1..2", u"1.", u"1.2a", u"99999999999"}) {
    EXPECT_THROW(ParseProgramVersion(Text), std::invalid_argument) << platform::ToUtf8(Text);
  }
}

}  // namespace
