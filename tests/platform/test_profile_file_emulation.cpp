/*
 * Writes keys into an INI file through the emulation and compares the resulting bytes with
 * literals, so that line ends, encoding and the place of each line all count. Reading is checked
 * separately, as ordered key and value pairs of one section. The remaining tests cover refused
 * writes, which must leave the file and its folder as they were, and a write through a link. The
 * tests share one fixture, whose file does not exist until a test writes it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "platform/PrivateTempFolder.h"
#include "platform/ProfileFileEmulation.h"
#include "support/FileBytes.h"
#include "support/FileLinks.h"

namespace fs = std::filesystem;

namespace {

using filebytes::ReadFile;
using filebytes::WriteFile;

class ProfileFileEmulationTest : public ::testing::Test {
 protected:
  platform::PrivateTempFolder Folder;
  // Built from Folder, so it has to be declared after it.
  const fs::path File = Folder.Path() / "Sealwise.ini";

  void Write(std::u16string_view Section, std::u16string_view Key, std::u16string_view Value) {
    // A failed assertion here leaves only Write; the test is marked as failed but carries on.
    ASSERT_TRUE(platform::EmulatedWriteProfileString(File, Section, Key, Value));
  }
};

TEST_F(ProfileFileEmulationTest, NewFileIsWindows1252WithCrlfInWritingOrderBySection) {
  Write(u"Main", u"version", u"1.0");
  Write(u"Files", u"Datei_000001", u"/home/jörg/Übung €.txt");
  Write(u"Main", u"Datum", u"20.12.2026 07:05:09");
  // The third write lands at the end of [Main], ahead of [Files], although it came later. In
  // Windows-1252 ö is F6, Ü is DC and € is 80. The literal is split after \xDC because the "b"
  // that follows would be read as another hex digit.
  EXPECT_EQ(ReadFile(File),
            "[Main]\r\nversion=1.0\r\nDatum=20.12.2026 07:05:09\r\n"
            "[Files]\r\nDatei_000001=/home/j\xF6rg/\xDC"
            "bung \x80.txt\r\n");
  const platform::ProfileLines Files = platform::EmulatedReadProfileSection(File, u"Files");
  ASSERT_EQ(Files.size(), 1u);
  EXPECT_EQ(Files[0].first, u"Datei_000001");
  EXPECT_EQ(Files[0].second, u"/home/jörg/Übung €.txt");
}

TEST_F(ProfileFileEmulationTest, UpdatesAnExistingFileInPlaceKeepingEverythingElse) {
  WriteFile(File,
            "; comment\n"
            "[other]\nkeep=1\n\n"
            "[MAIN]\r\nVERSION = 0.9\r\nextra=x\r\n\r\n"
            "[Files]\nDatei_000001=a");
  // Section and key match without regard to case. The header keeps its spelling, while the key's
  // line is written anew as "version=1.0", without the blanks around the equals sign.
  Write(u"main", u"version", u"1.0");
  Write(u"Main", u"Datum", u"heute");
  // The last line has no line end, so it must get one before the new key; otherwise both would run
  // together as "Datei_000001=aDatei_000002=b".
  Write(u"files", u"Datei_000002", u"b");
  Write(u"New", u"k", u"v");
  EXPECT_EQ(ReadFile(File),
            "; comment\n"
            "[other]\nkeep=1\n\n"
            "[MAIN]\r\nversion=1.0\r\nextra=x\r\nDatum=heute\r\n\r\n"
            "[Files]\nDatei_000001=a\r\nDatei_000002=b\r\n"
            "[New]\r\nk=v\r\n");
}

TEST_F(ProfileFileEmulationTest, KeepsAUtf16FileUtf16) {
  const std::string Bom = "\xFF\xFE";
  // The length is given because the text contains null bytes: five UTF-16 code units make 10
  // bytes. The write adds five more, "k", "=", U+0141 (bytes 41 01) and the line end, hence 20
  // below.
  WriteFile(File, Bom + std::string("[\0M\0]\0\r\0\n\0", 10));
  Write(u"m", u"k", u"\u0141");
  EXPECT_EQ(ReadFile(File), Bom + std::string("[\0M\0]\0\r\0\n\0k\0=\0\x41\x01\r\0\n\0", 20));
  EXPECT_EQ(platform::EmulatedReadProfileSection(File, u"M"), (platform::ProfileLines{{u"k", u"\u0141"}}));
}

TEST_F(ProfileFileEmulationTest, ReadsTrimmedPairsInFileOrderAndSkipsOtherLines) {
  WriteFile(File, "[Files]\r\n  b = 2 \r\nno pair\r\n\r\na=1=x\r\n[Next]\r\nc=3\r\n[files]\r\nd=4\r\n");
  // A pair is split at its first equals sign, so "a=1=x" has the value "1=x". Only the first of
  // two sections with the same name is read, which is why d=4 is absent.
  const platform::ProfileLines Expected{{u"b", u"2"}, {u"a", u"1=x"}};
  EXPECT_EQ(platform::EmulatedReadProfileSection(File, u"FILES"), Expected);
  EXPECT_EQ(platform::EmulatedReadProfileSection(File, u"next"), (platform::ProfileLines{{u"c", u"3"}}));
  EXPECT_TRUE(platform::EmulatedReadProfileSection(File, u"Missing").empty());
  EXPECT_TRUE(platform::EmulatedReadProfileSection(Folder.Path() / "none.ini", u"Files").empty());
}

TEST_F(ProfileFileEmulationTest, RefusesLineBreaksThatWouldForgeLinesAndLeavesTheFileAlone) {
  Write(u"Files", u"Datei_000001", u"a");
  const std::string Before = ReadFile(File);
  for (std::u16string_view Value : {u"a\r\n[Main]\r\nversion=9", u"a\nb", u"a\rb"}) {
    EXPECT_FALSE(platform::EmulatedWriteProfileString(File, u"Files", u"Datei_000002", Value));
  }
  EXPECT_FALSE(platform::EmulatedWriteProfileString(File, u"Files\n", u"k", u"v"));
  EXPECT_FALSE(platform::EmulatedWriteProfileString(File, u"Files", u"k\n", u"v"));
  EXPECT_EQ(ReadFile(File), Before);
}

TEST_F(ProfileFileEmulationTest, FailsWithoutTouchingAnythingWhereItCannotWrite) {
  EXPECT_FALSE(platform::EmulatedWriteProfileString(Folder.Path() / "missing" / "x.ini", u"S", u"k", u"v"));
  EXPECT_FALSE(platform::EmulatedWriteProfileString(Folder.Path(), u"S", u"k", u"v"));
  // A file too large for a profile file is neither read nor rewritten.
  WriteFile(File, "[S]\r\nk=v\r\n");
  // The file grows to 64 MiB behind its valid first lines, so only its size can be the reason for
  // the refusal.
  fs::resize_file(File, 64u << 20);
  EXPECT_FALSE(platform::EmulatedWriteProfileString(File, u"S", u"k", u"w"));
  EXPECT_TRUE(platform::EmulatedReadProfileSection(File, u"S").empty());
  EXPECT_EQ(fs::file_size(File), 64u << 20);
  // One entry, the INI file itself: no temporary stays behind and the folder "missing" was not
  // created.
  EXPECT_EQ(std::distance(fs::directory_iterator(Folder.Path()), fs::directory_iterator()), 1);
}

TEST_F(ProfileFileEmulationTest, UpdatesThroughALinkKeepingTheLinkAndThePermissions) {
  const fs::path Target = Folder.Path() / "target.ini";
  WriteFile(Target, "[S]\r\nk=v\r\n");
  // Modes are POSIX's; what Windows keeps of a replaced file is tested with ReplacementFile.
  const bool Modes = fs::path::preferred_separator == '/';
  // Mode 0640 differs from an owner-only 0600, so a replacement that did not take over the old
  // mode would be noticed.
  const fs::perms Mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
  if (Modes) fs::permissions(Target, Mode);
  if (!filelinks::MakeLink(Target, File)) GTEST_SKIP() << filelinks::NoLinks;
  Write(u"S", u"k", u"w");
  // Replacing the link itself by a regular file would fail here and leave the target with its old
  // value.
  EXPECT_TRUE(filelinks::IsLink(File));
  EXPECT_EQ(ReadFile(Target), "[S]\r\nk=w\r\n");
  if (Modes) {
    EXPECT_EQ(fs::status(Target).permissions(), Mode);
  }
}

}  // namespace
