#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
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

// A folder that a killed process left goes with the next one made beside it; one in use, one that
// its creator has just made and other names stay.
TEST(PrivateTempFolder, TheNextOneRemovesWhatAKilledProcessLeft) {
  const platform::PrivateTempFolder Parent;
  int Ready[2];
  ASSERT_EQ(::pipe(Ready), 0);
  const pid_t Child = ::fork();
  if (Child == 0) {
    const platform::PrivateTempFolder Killed(Parent.Path());
    std::ofstream(Killed.Path() / "archive.decrypt") << "plain archive";
    (void)!::write(Ready[1], "r", 1);
    ::pause();
  }
  ::close(Ready[1]);
  char Byte = 0;
  ASSERT_EQ(::read(Ready[0], &Byte, 1), 1);
  ::close(Ready[0]);
  ::kill(Child, SIGKILL);
  ::waitpid(Child, nullptr, 0);
  ASSERT_EQ(std::distance(fs::directory_iterator(Parent.Path()), fs::directory_iterator()), 1);
  const fs::path Left = fs::directory_iterator(Parent.Path())->path();
  EXPECT_TRUE(fs::exists(Left / "archive.decrypt"));

  const platform::PrivateTempFolder InUse(Parent.Path());
  std::ofstream(InUse.Path() / "work") << "in use";
  const fs::path JustMade = Parent.Path() / "sealwise-temp-abcDEF";
  fs::create_directory(JustMade);
  fs::create_directory(Parent.Path() / "sealwise-other");
  std::ofstream(Parent.Path() / "sealwise-other" / "kept") << "kept";
  {
    const platform::PrivateTempFolder Next(Parent.Path());
    EXPECT_FALSE(fs::exists(Left));
    EXPECT_TRUE(fs::exists(InUse.Path() / "work"));
    EXPECT_TRUE(fs::exists(JustMade));
    EXPECT_TRUE(fs::exists(Parent.Path() / "sealwise-other" / "kept"));
  }
  fs::last_write_time(JustMade, fs::last_write_time(JustMade) - std::chrono::minutes(2));
  const platform::PrivateTempFolder Later(Parent.Path());
  EXPECT_FALSE(fs::exists(JustMade));
  EXPECT_TRUE(fs::exists(InUse.Path() / "work"));
}
