#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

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

// Written with '/' and read with the platform's delimiter.
std::u16string Native(std::u16string Name) {
  for (char16_t& Char : Name)
    if (Char == u'/') Char = PathDelim;
  return Name;
}

TNameCase NativeCase(const TNameCase& Case) {
  return {Native(Case.Name), Native(Case.Dir), Native(Case.FileName), Native(Case.Ext)};
}

const TNameCase CommonCases[] = {
    {u"/home/anna/brief.txt", u"/home/anna", u"brief.txt", u".txt"},
    {u"brief.txt", u"", u"brief.txt", u".txt"},
    {u"/brief.txt", u"/", u"brief.txt", u".txt"},
    {u"/", u"/", u"", u""},
    {u"", u"", u"", u""},
    {u"a//b", u"a//", u"b", u""},
    {u"/home/anna/", u"/home/anna", u"", u""},
    {u"/home/an.na/brief", u"/home/an.na", u"brief", u""},
    {u"archiv.tar.gz", u"", u"archiv.tar.gz", u".gz"},
    {u"/home/.profile", u"/home", u".profile", u".profile"},
    {u"name.", u"", u"name.", u"."},
    {u" /tmp/a b.txt ", u" /tmp", u"a b.txt ", u".txt "},
};

// The other platform's delimiter is part of a name; on Windows a drive's ':' ends a folder part,
// and a drive's root keeps its backslash.
const TNameCase PlatformCases[] = {
#ifdef _WIN32
    {u"/home/anna/brief.txt", u"", u"/home/anna/brief.txt", u".txt"},
    {u"C:\\Daten\\a.txt", u"C:\\Daten", u"a.txt", u".txt"},
    {u"C:\\a.txt", u"C:\\", u"a.txt", u".txt"},
    {u"C:a.txt", u"C:", u"a.txt", u".txt"},
    {u"C:", u"C:", u"", u""},
    {u"C:\\Da.ten\\brief", u"C:\\Da.ten", u"brief", u""},
    {u"C:.profile", u"C:", u".profile", u".profile"},
    {u"\\\\server\\share\\a.txt", u"\\\\server\\share", u"a.txt", u".txt"},
#else
    {u"C:\\Daten\\a.txt", u"", u"C:\\Daten\\a.txt", u".txt"},
    {u"C:a.txt", u"", u"C:a.txt", u".txt"},
#endif
};

std::vector<TNameCase> NameCases() {
  std::vector<TNameCase> Cases;
  for (const TNameCase& Case : CommonCases) Cases.push_back(NativeCase(Case));
  Cases.insert(Cases.end(), std::begin(PlatformCases), std::end(PlatformCases));
  return Cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, FileNameParts, testing::ValuesIn(NameCases()),
                         [](const testing::TestParamInfo<TNameCase>& Info) {
                           return CaseName(Info.index, Info.param.Name);
                         });

TEST(TrimText, RemovesEveryControlCharacterAndBlankAtBothEnds) {
  EXPECT_EQ(TrimText(u"\t\r\n \x01 a b \x1f\x20"), u"a b");
  EXPECT_EQ(TrimText(u" \t "), u"");
  EXPECT_EQ(TrimText(u""), u"");
  EXPECT_EQ(TrimText(u"\x21x\u00a0"), u"\x21x\u00a0");  // 33 and above stay
}

TEST(ChangeFileExt, ReplacesOnlyAnExtensionOfTheFileNamePart) {
  EXPECT_EQ(ChangeFileExt(Native(u"/tmp/brief.txt"), u".crypt"), Native(u"/tmp/brief.crypt"));
  EXPECT_EQ(ChangeFileExt(Native(u"/tmp/brief"), u".crypt"), Native(u"/tmp/brief.crypt"));
  EXPECT_EQ(ChangeFileExt(Native(u"/tm.p/brief"), u".crypt"), Native(u"/tm.p/brief.crypt"));
  EXPECT_EQ(ChangeFileExt(u"a.tar.gz", u""), u"a.tar");
}

TEST(IncludeTrailingPathDelimiter, AddsOneDelimiterUnlessPresent) {
  EXPECT_EQ(IncludeTrailingPathDelimiter(Native(u"/tmp")), Native(u"/tmp/"));
  EXPECT_EQ(IncludeTrailingPathDelimiter(Native(u"/tmp/")), Native(u"/tmp/"));
  EXPECT_EQ(IncludeTrailingPathDelimiter(u""), Native(u"/"));
}

TEST(ExtractEntryFileName, BothSlashesDelimitSoNoEntryClimbsOut) {
  EXPECT_EQ(ExtractEntryFileName(u"Sealwise.ini"), u"Sealwise.ini");
  EXPECT_EQ(ExtractEntryFileName(u"../../etc/passwd"), u"passwd");
  EXPECT_EQ(ExtractEntryFileName(u"..\\..\\boot.ini"), u"boot.ini");
  EXPECT_EQ(ExtractEntryFileName(u"a/b\\c.txt"), u"c.txt");
  EXPECT_EQ(ExtractEntryFileName(u"dir/"), u"");
}

}  // namespace
