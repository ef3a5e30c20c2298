#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/ExclusiveFile.h"
#include "platform/FileIdentity.h"
#include "platform/FileSize.h"
#include "platform/PrivateTempFolder.h"
#include "platform/RemoveFile.h"
#include "platform/ReplacementFile.h"
#include "platform/Utf16.h"

namespace fs = std::filesystem;

namespace {

struct TNameCase {
  const char* Label;
  std::u16string Name;
};

// Names beyond ASCII and long ones, kept within what both NTFS (255 UTF-16 code units) and the
// file systems under Linux and wine (255 bytes of UTF-8) take.
std::vector<TNameCase> NameCases() {
  return {
      {"Umlauts", u"Übergröße ärgert.txt"},
      {"Cjk", u"日本語のファイル名.bin"},
      {"Emoji", u"Schlüssel 🔑 😀.dat"},  // code points beyond the BMP: surrogate pairs in UTF-16
      {"LongAscii", std::u16string(240, u'n') + u".bin"},
      {"LongCjk", std::u16string(80, u'長') + u".bin"},  // 80 code units, 240 bytes of UTF-8
  };
}

class FileNamesTest : public ::testing::TestWithParam<TNameCase> {
 protected:
  platform::PrivateTempFolder Folder;
};

// Every primitive reaches the file under its own name: the name in the folder is the one given,
// and no narrow conversion on the way turns it into another.
TEST_P(FileNamesTest, EveryPrimitiveFindsTheFileUnderItsName) {
  const fs::path Path = Folder.Path() / platform::ToPath(GetParam().Name);
  platform::ReplacementFile New;
  ASSERT_EQ(New.Open(Path), 0);
  ASSERT_EQ(New.Write("content", 7).Error, 0);
  ASSERT_EQ(New.Commit(), 0);
  std::vector<std::u16string> Names;
  for (const auto& Entry : fs::directory_iterator(Folder.Path()))
    Names.push_back(platform::FromPath(Entry.path().filename()));
  EXPECT_EQ(Names, std::vector<std::u16string>{GetParam().Name});
  EXPECT_EQ(platform::FileSize(Path), 7);
  EXPECT_TRUE(platform::IsSameFile(Path, Folder.Path() / "." / platform::ToPath(GetParam().Name)));
  platform::ReplacementFile Over;
  ASSERT_EQ(Over.Open(Path), 0);
  ASSERT_EQ(Over.Write("new", 3).Error, 0);
  ASSERT_EQ(Over.Commit(), 0);
  {
    platform::ExclusiveFile File;
    ASSERT_EQ(File.Open(Path, platform::FileAccess::Read), 0);
    char Buffer[8] = {};
    EXPECT_EQ(File.Read(Buffer, 8).Value, 3);
    EXPECT_EQ(std::string(Buffer), "new");
  }
  EXPECT_TRUE(platform::RemoveFile(Path));
  EXPECT_TRUE(fs::is_empty(Folder.Path()));
}

INSTANTIATE_TEST_SUITE_P(Names, FileNamesTest, ::testing::ValuesIn(NameCases()),
                         [](const auto& Info) { return std::string(Info.param.Label); });

}  // namespace
