#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/PrivateTempFolder.h"
#include "platform/Utf16.h"

namespace fs = std::filesystem;

TEST(PrivateTempFolder, IsOwnerOnlyUnpredictableAndNamedWithTrailingDelimiter) {
  const platform::PrivateTempFolder First;
  const platform::PrivateTempFolder Second;
  EXPECT_EQ(First.Path().parent_path(), fs::temp_directory_path());
  EXPECT_NE(First.Path(), Second.Path());
  struct stat Status {};
  ASSERT_EQ(::lstat(First.Path().c_str(), &Status), 0);
  EXPECT_TRUE(S_ISDIR(Status.st_mode));
  EXPECT_EQ(Status.st_mode & 07777, 0700u);
  EXPECT_EQ(First.PathText(), platform::FromPath(First.Path()) + u"/");
}

TEST(PrivateTempFolder, RemovesEverythingInsideButNothingALinkPointsTo) {
  const platform::PrivateTempFolder Outside;
  const fs::path Kept = Outside.Path() / "kept.txt";
  std::ofstream(Kept) << "kept";
  fs::path Inside;
  {
    const platform::PrivateTempFolder Folder(Outside.Path());
    Inside = Folder.Path();
    fs::create_directories(Inside / "sub" / "deeper");
    std::ofstream(Inside / "sub" / "deeper" / "file.bin") << "data";
    fs::create_symlink(Kept, Inside / "link");
    fs::create_directory_symlink(Outside.Path(), Inside / "dirlink");
  }
  EXPECT_FALSE(fs::exists(Inside));
  EXPECT_TRUE(fs::exists(Kept));
}

TEST(PrivateTempFolder, IsRemovedWhenAnExceptionLeavesTheScope) {
  fs::path Inside;
  EXPECT_THROW(
      {
        const platform::PrivateTempFolder Folder;
        Inside = Folder.Path();
        std::ofstream(Inside / "partial") << "x";
        throw std::runtime_error("failed");
      },
      std::runtime_error);
  EXPECT_FALSE(Inside.empty());
  EXPECT_FALSE(fs::exists(Inside));
}

TEST(PrivateTempFolder, MissingParentThrows) {
  const platform::PrivateTempFolder Base;
  EXPECT_THROW(platform::PrivateTempFolder(Base.Path() / "missing"), std::system_error);
}
