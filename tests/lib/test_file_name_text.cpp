/*
 * Checks the helpers that split, trim and rebuild file names as plain text, without touching the
 * disk. A table of names feeds one parameterized test for folder, file name and extension, and
 * separate tests cover the other helpers. Some expectations depend on the platform, because a
 * backslash and a drive colon delimit only on Windows.
 */
#include <gtest/gtest.h>

#include <string>

#include "lib/FileNameText.h"
#include "support/CaseName.h"

namespace {

struct TNameCase {
  std::u16string Name;
  std::u16string Dir;
  std::u16string FileName;
  std::u16string Ext;
};

class FileNameParts : public testing::TestWithParam<TNameCase> {};

TEST_P(FileNameParts, SplitsAtTheLastDelimiter) {
  const TNameCase& Case = GetParam();
  EXPECT_EQ(ExtractFileDir(Case.Name), Case.Dir);
  EXPECT_EQ(ExtractFileName(Case.Name), Case.FileName);
  EXPECT_EQ(ExtractFileExt(Case.Name), Case.Ext);
}

// A trailing delimiter is dropped from the folder unless it is the root or follows another
// delimiter: "/brief.txt" gives "/", "a//b" gives "a//". The extension starts at the last dot
// after the last delimiter, so "/home/an.na/brief" has none, while ".profile" is all extension.
const TNameCase NameCases[] = {
    TNameCase{u"/home/anna/brief.txt", u"/home/anna", u"brief.txt", u".txt"},
    TNameCase{u"brief.txt", u"", u"brief.txt", u".txt"},
    TNameCase{u"/brief.txt", u"/", u"brief.txt", u".txt"},
    TNameCase{u"/", u"/", u"", u""},
    TNameCase{u"", u"", u"", u""},
    TNameCase{u"a//b", u"a//", u"b", u""},
    TNameCase{u"/home/anna/", u"/home/anna", u"", u""},
    TNameCase{u"/home/an.na/brief", u"/home/an.na", u"brief", u""},
    TNameCase{u"archiv.tar.gz", u"", u"archiv.tar.gz", u".gz"},
    TNameCase{u"/home/.profile", u"/home", u".profile", u".profile"},
    TNameCase{u"name.", u"", u"name.", u"."},
#ifdef _WIN32
    TNameCase{u"C:\\Daten\\a.txt", u"C:\\Daten", u"a.txt", u".txt"},
    TNameCase{u"C:\\a.txt", u"C:\\", u"a.txt", u".txt"},
    TNameCase{u"C:a.txt", u"C:", u"a.txt", u".txt"},
    TNameCase{u"C:\\Da.ten/b", u"C:\\Da.ten", u"b", u""},
#else
    TNameCase{u"C:\\Daten\\a.txt", u"", u"C:\\Daten\\a.txt", u".txt"},
#endif
    TNameCase{u" /tmp/a b.txt ", u" /tmp", u"a b.txt ", u".txt "},
};

INSTANTIATE_TEST_SUITE_P(Cases, FileNameParts, testing::ValuesIn(NameCases),
                         [](const testing::TestParamInfo<TNameCase>& Info) {
                           // GoogleTest needs a distinct, non-empty name for each case; one Name
                           // here is empty, so the index goes in as well.
                           return CaseName(Info.index, Info.param.Name);
                         });

TEST(TrimText, RemovesEveryControlCharacterAndBlankAtBothEnds) {
  // The blank after \x01 also ends the escape; written as \x01a it would be a single character.
  EXPECT_EQ(TrimText(u"\t\r\n \x01 a b \x1f\x20"), u"a b");
  EXPECT_EQ(TrimText(u" \t "), u"");
  EXPECT_EQ(TrimText(u""), u"");
  EXPECT_EQ(TrimText(u"\x21x\u00a0"), u"\x21x\u00a0");  // 33 and above stay
}

TEST(ChangeFileExt, ReplacesOnlyAnExtensionOfTheFileNamePart) {
  EXPECT_EQ(ChangeFileExt(u"/tmp/brief.txt", u".crypt"), u"/tmp/brief.crypt");
  EXPECT_EQ(ChangeFileExt(u"/tmp/brief", u".crypt"), u"/tmp/brief.crypt");
  EXPECT_EQ(ChangeFileExt(u"/tm.p/brief", u".crypt"), u"/tm.p/brief.crypt");
  // Only the last extension goes, and an empty replacement takes its dot along.
  EXPECT_EQ(ChangeFileExt(u"a.tar.gz", u""), u"a.tar");
}

TEST(IncludeTrailingPathDelimiter, AddsOneDelimiterUnlessPresent) {
  const std::u16string Delim(1, PathDelim);
  EXPECT_EQ(IncludeTrailingPathDelimiter(u"/tmp"), u"/tmp" + Delim);
  EXPECT_EQ(IncludeTrailingPathDelimiter(u"/tmp/"), u"/tmp/");
  // An empty name becomes the delimiter alone, so a caller who means the current folder must not
  // pass it through here.
  EXPECT_EQ(IncludeTrailingPathDelimiter(u""), Delim);
#ifdef _WIN32
  EXPECT_EQ(IncludeTrailingPathDelimiter(u"C:\\Daten\\"), u"C:\\Daten\\");
#endif
}

// Unlike ExtractFileName, this treats the backslash as a delimiter on every platform. An entry
// ending in a slash yields an empty name, which the caller has to expect.
TEST(ExtractEntryFileName, BothSlashesDelimitSoNoEntryClimbsOut) {
  EXPECT_EQ(ExtractEntryFileName(u"Sealwise.ini"), u"Sealwise.ini");
  EXPECT_EQ(ExtractEntryFileName(u"../../etc/passwd"), u"passwd");
  EXPECT_EQ(ExtractEntryFileName(u"..\\..\\boot.ini"), u"boot.ini");
  EXPECT_EQ(ExtractEntryFileName(u"a/b\\c.txt"), u"c.txt");
  EXPECT_EQ(ExtractEntryFileName(u"dir/"), u"");
}

}  // namespace
