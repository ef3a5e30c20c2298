#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/ExclusiveFile.h"
#include "support/FileBytes.h"

namespace fs = std::filesystem;
using platform::ExclusiveFile;
using platform::FileAccess;

namespace {

class ExclusiveFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Folder = fs::temp_directory_path() / ("sealwise-exclusive-" + std::to_string(::getpid()));
    fs::create_directories(Folder);
    Path = Folder / "data";
    std::ofstream(Path) << "content";
  }
  void TearDown() override { fs::remove_all(Folder); }
  std::string Text() const { return filebytes::ReadFile(Path); }

  fs::path Folder;
  fs::path Path;
};

TEST_F(ExclusiveFileTest, ReadersShareAndAWriterExcludesEveryone) {
  {
    ExclusiveFile Reader;
    ASSERT_EQ(Reader.Open(Path, FileAccess::Read), 0);
    ExclusiveFile SecondReader;
    EXPECT_EQ(SecondReader.Open(Path, FileAccess::Read), 0);
    for (FileAccess Access : {FileAccess::ReadWrite, FileAccess::Create}) {
      ExclusiveFile Writer;
      EXPECT_TRUE(platform::IsInUseError(Writer.Open(Path, Access)));
      EXPECT_FALSE(Writer.IsOpen());
    }
    EXPECT_EQ(Text(), "content") << "creating over a held file must not empty it";
  }
  ExclusiveFile Writer;
  ASSERT_EQ(Writer.Open(Path, FileAccess::ReadWrite), 0);
  ExclusiveFile Reader;
  EXPECT_TRUE(platform::IsInUseError(Reader.Open(Path, FileAccess::Read)));
  Writer.Close();
  EXPECT_EQ(Reader.Open(Path, FileAccess::Read), 0);
}

TEST_F(ExclusiveFileTest, CreateEmptiesAndReadWriteKeeps) {
  {
    ExclusiveFile File;
    ASSERT_EQ(File.Open(Path, FileAccess::ReadWrite), 0);
    EXPECT_EQ(File.Size(), 7);
  }
  ExclusiveFile File;
  ASSERT_EQ(File.Open(Path, FileAccess::Create), 0);
  EXPECT_EQ(File.Size(), 0);
  EXPECT_EQ(File.Write("abc", 3), 3);
  EXPECT_EQ(File.Seek(1, platform::SeekFrom::Begin), 1);
  char Buffer[4] = {};
  EXPECT_EQ(File.Read(Buffer, 4), 2);
  EXPECT_STREQ(Buffer, "bc");
  EXPECT_TRUE(File.Truncate(1));
  EXPECT_EQ(File.Size(), 1);
}

TEST_F(ExclusiveFileTest, FoldersAndMissingFilesAreRefused) {
  ExclusiveFile File;
  EXPECT_EQ(File.Open(Folder, FileAccess::Read), EISDIR);
  EXPECT_EQ(File.Open(Folder / "missing", FileAccess::Read), ENOENT);
  EXPECT_EQ(File.Open(Folder / "missing", FileAccess::ReadWrite), ENOENT);
  EXPECT_FALSE(fs::exists(Folder / "missing"));
}

}  // namespace
