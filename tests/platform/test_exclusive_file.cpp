#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#ifdef _WIN32
#include <windows.h>
#endif

#include "platform/ExclusiveFile.h"
#include "platform/PrivateTempFolder.h"
#include "support/FileBytes.h"

namespace fs = std::filesystem;
using platform::ExclusiveFile;
using platform::FileAccess;

namespace {

class ExclusiveFileTest : public ::testing::Test {
 protected:
  void SetUp() override { filebytes::WriteFile(Path, "content"); }
  std::string Text() const { return filebytes::ReadFile(Path); }

  platform::PrivateTempFolder Temporary;
  const fs::path Folder = Temporary.Path();
  const fs::path Path = Folder / "data";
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
    EXPECT_EQ(File.Size().Value, 7);
  }
  ExclusiveFile File;
  ASSERT_EQ(File.Open(Path, FileAccess::Create), 0);
  EXPECT_EQ(File.Size().Value, 0);
  EXPECT_EQ(File.Write("abc", 3).Value, 3);
  EXPECT_EQ(File.Seek(1, platform::SeekFrom::Begin).Value, 1);
  char Buffer[4] = {};
  EXPECT_EQ(File.Read(Buffer, 4).Value, 2);
  EXPECT_STREQ(Buffer, "bc");
  EXPECT_EQ(File.Truncate(1), 0);
  EXPECT_EQ(File.Size().Value, 1);
}

TEST_F(ExclusiveFileTest, FoldersAndMissingFilesAreRefused) {
  ExclusiveFile File;
  EXPECT_EQ(File.Open(Folder, FileAccess::Read), EISDIR);
  EXPECT_EQ(File.Open(Folder / "missing", FileAccess::Read), ENOENT);
  EXPECT_EQ(File.Open(Folder / "missing", FileAccess::ReadWrite), ENOENT);
  EXPECT_FALSE(fs::exists(Folder / "missing"));
}

#ifdef _WIN32
// Share modes bind every program, not only those that lock: a file another program has open for
// writing (sharing reading and writing, as editors do) is in use for a reader, and a file it
// reads is in use for a writer. Wine's server checks share modes as Windows does, but only among
// wine's processes: a Linux program beside it is not held off.
TEST_F(ExclusiveFileTest, AFileThatAnotherProgramHasOpenIsInUse) {
  for (const DWORD Access : {DWORD{GENERIC_WRITE}, DWORD{GENERIC_READ}}) {
    const HANDLE Other = CreateFileW(Path.c_str(), Access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(Other, INVALID_HANDLE_VALUE);
    ExclusiveFile File;
    EXPECT_TRUE(
        platform::IsInUseError(File.Open(Path, Access == GENERIC_WRITE ? FileAccess::Read : FileAccess::Create)));
    CloseHandle(Other);
  }
  EXPECT_EQ(Text(), "content");
}
#endif

}  // namespace
