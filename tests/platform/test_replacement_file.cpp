#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>

#include "platform/ExclusiveFile.h"
#include "platform/PrivateTempFolder.h"
#include "platform/ReplacementFile.h"
#include "support/AsOtherUser.h"
#include "support/FileBytes.h"

namespace fs = std::filesystem;
using filebytes::ReadFile;
using filebytes::WriteFile;
using platform::ReplacementFile;
using platform::TargetLink;
using platform::TemporaryNaming;

namespace {

class ReplacementFileTest : public ::testing::TestWithParam<TemporaryNaming> {
 protected:
  std::set<std::string> Names() const {
    std::set<std::string> Result;
    for (const auto& Entry : fs::directory_iterator(Folder.Path())) Result.insert(Entry.path().filename().string());
    return Result;
  }
  int Open(ReplacementFile& File, const fs::path& Name, TargetLink Link = TargetLink::Follow) const {
    return File.Open(Name, Link, GetParam());
  }
  static void Put(ReplacementFile& File, const std::string& Bytes) {
    ASSERT_EQ(File.Write(Bytes.data(), static_cast<std::int64_t>(Bytes.size())),
              static_cast<std::int64_t>(Bytes.size()));
  }
  fs::perms Mode(const fs::path& Path) const { return fs::status(Path).permissions() & fs::perms::all; }

  platform::PrivateTempFolder Folder;
  const fs::path Target = Folder.Path() / "target";
};

TEST_P(ReplacementFileTest, TheOldFileStaysWholeUntilCommitAndKeepsItsPermissions) {
  WriteFile(Target, "old content");
  fs::permissions(Target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ReplacementFile File;
  ASSERT_EQ(Open(File, Target), 0);
  Put(File, "new");
  EXPECT_EQ(ReadFile(Target), "old content");
  // An unnamed file has no name in the folder; the named fallback has one.
  EXPECT_EQ(Names().size(), GetParam() == TemporaryNaming::Named ? 2u : 1u);
  EXPECT_EQ(File.TemporaryName().empty(), GetParam() != TemporaryNaming::Named);
  ASSERT_EQ(File.Commit(), 0);
  EXPECT_EQ(ReadFile(Target), "new");
  EXPECT_EQ(Mode(Target), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(Names(), std::set<std::string>{"target"});
}

// The content is owner-only while it is written, whatever the umask and the old file's mode.
TEST_P(ReplacementFileTest, ANewFileGetsTheUmaskOnlyAtCommitAndADiscardLeavesNothing) {
  const mode_t Saved = ::umask(027);
  {
    ReplacementFile File;
    ASSERT_EQ(Open(File, Target), 0);
    Put(File, "never seen");
  }
  EXPECT_TRUE(Names().empty());
  ReplacementFile File;
  ASSERT_EQ(Open(File, Target), 0);
  Put(File, "new");
  struct stat WhileWritten {};
  ASSERT_EQ(::fstat(File.Descriptor(), &WhileWritten), 0);
  EXPECT_EQ(WhileWritten.st_mode & 0777, 0600u);
  ASSERT_EQ(File.Commit(), 0);
  ::umask(Saved);
  EXPECT_EQ(ReadFile(Target), "new");
  EXPECT_EQ(Mode(Target), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(Names(), std::set<std::string>{"target"});
}

TEST_P(ReplacementFileTest, ASecondWriterOrAReaderIsRefusedWhileTheFirstRuns) {
  WriteFile(Target, "old");
  {
    ReplacementFile First;
    ASSERT_EQ(Open(First, Target), 0);
    ReplacementFile Second;
    EXPECT_TRUE(platform::IsInUseError(Open(Second, Target)));
    platform::ExclusiveFile Reader;
    EXPECT_TRUE(platform::IsInUseError(Reader.Open(Target, platform::FileAccess::Read)));
  }
  {
    platform::ExclusiveFile Reader;
    ASSERT_EQ(Reader.Open(Target, platform::FileAccess::Read), 0);
    ReplacementFile Writer;
    EXPECT_TRUE(platform::IsInUseError(Open(Writer, Target)));
  }
  // A new name is claimed by the first; one that a program without claims takes meanwhile is
  // left to that program.
  const fs::path Fresh = Folder.Path() / "fresh";
  {
    ReplacementFile First;
    ASSERT_EQ(Open(First, Fresh), 0);
    ReplacementFile Second;
    EXPECT_TRUE(platform::IsInUseError(Open(Second, Fresh)));
    Put(First, "first");
    WriteFile(Fresh, "other program");
    EXPECT_TRUE(platform::IsNameTakenError(First.Commit()));
  }
  EXPECT_EQ(ReadFile(Fresh), "other program");
  EXPECT_EQ(ReadFile(Target), "old");
  EXPECT_EQ(Names(), (std::set<std::string>{"target", "fresh"}));
  ReplacementFile Later;
  EXPECT_EQ(Open(Later, Folder.Path() / "later"), 0) << "a claim ends with its operation";
}

TEST_P(ReplacementFileTest, ALinkIsFollowedOrReplacedAsAsked) {
  WriteFile(Target, "old");
  fs::create_symlink("target", Folder.Path() / "link");
  fs::path Followed;
  ASSERT_EQ(platform::FollowedTarget(Folder.Path() / "link", Followed), 0);
  EXPECT_EQ(Followed, fs::canonical(Target));
  ASSERT_EQ(platform::FollowedTarget(Target, Followed), 0);
  EXPECT_EQ(Followed, Target);
  ReplacementFile Through;
  ASSERT_EQ(Open(Through, Folder.Path() / "link", TargetLink::Follow), 0);
  Put(Through, "through");
  ASSERT_EQ(Through.Commit(), 0);
  EXPECT_TRUE(fs::is_symlink(Folder.Path() / "link"));
  EXPECT_EQ(ReadFile(Target), "through");
  ReplacementFile Over;
  ASSERT_EQ(Open(Over, Folder.Path() / "link", TargetLink::Replace), 0);
  Put(Over, "over");
  ASSERT_EQ(Over.Commit(), 0);
  EXPECT_FALSE(fs::is_symlink(Folder.Path() / "link"));
  EXPECT_EQ(ReadFile(Folder.Path() / "link"), "over");
  EXPECT_EQ(ReadFile(Target), "through");
}

// What is no regular file is refused without being opened (a fifo would block), a link that
// leads nowhere and a missing folder as well; each says at which step.
TEST_P(ReplacementFileTest, WhatIsNoFileALinkToNothingOrAMissingFolderIsRefused) {
  fs::create_directory(Folder.Path() / "folder");
  ASSERT_EQ(::mkfifo((Folder.Path() / "fifo").c_str(), 0600), 0);
  fs::create_symlink(Folder.Path() / "fifo", Folder.Path() / "to-fifo");
  fs::create_symlink("nothing", Folder.Path() / "dangling");
  ReplacementFile File;
  EXPECT_EQ(Open(File, Folder.Path() / "folder"), EISDIR);
  EXPECT_TRUE(platform::IsNotAFileError(Open(File, Folder.Path() / "fifo")));
  EXPECT_TRUE(platform::IsNotAFileError(Open(File, Folder.Path() / "to-fifo")));
  EXPECT_EQ(File.FailedStep(), platform::ReplacementStep::Target);
  EXPECT_TRUE(platform::IsDanglingLinkError(Open(File, Folder.Path() / "dangling")));
  fs::path LeadsTo;
  EXPECT_TRUE(platform::IsDanglingLinkError(platform::FollowedTarget(Folder.Path() / "dangling", LeadsTo)));
  EXPECT_EQ(LeadsTo, Folder.Path() / "nothing");
  EXPECT_EQ(Open(File, Folder.Path() / "missing" / "target"), ENOENT);
  EXPECT_EQ(Names(), (std::set<std::string>{"folder", "fifo", "to-fifo", "dangling"}));
}

// A file its owner may write but not read is replaced, and keeps that mode; a folder the user may
// not write into fails when the content is made.
TEST_P(ReplacementFileTest, AWriteOnlyFileIsReplacedAndAFolderWithoutWriteAccessRefused) {
  WriteFile(Target, "old");
  ASSERT_EQ(::chown(Folder.Path().c_str(), as_other_user::OtherUser, as_other_user::OtherUser), 0);
  ASSERT_EQ(::chown(Target.c_str(), as_other_user::OtherUser, as_other_user::OtherUser), 0);
  fs::permissions(Target, fs::perms::owner_write);
  EXPECT_EQ(as_other_user::RunAsOtherUser([&] {
              ReplacementFile File;
              return Open(File, Target) == 0 && File.Write("new", 3) == 3 && File.Commit() == 0 ? 0 : 1;
            }),
            0);
  EXPECT_EQ(ReadFile(Target), "new");
  EXPECT_EQ(Mode(Target), fs::perms::owner_write);
  const platform::PrivateTempFolder Closed;
  fs::permissions(Closed.Path(), fs::perms::owner_all | fs::perms::others_exec | fs::perms::others_read);
  EXPECT_EQ(as_other_user::RunAsOtherUser([&] {
              ReplacementFile File;
              const int Error = Open(File, Closed.Path() / "new");
              return Error == EACCES && File.FailedStep() == platform::ReplacementStep::Content ? 0 : 1;
            }),
            0);
}

// What a killed process left is removed by the next named temporary in the folder; a temporary
// that another operation holds, one that its creator has just made, and other names stay.
TEST(ReplacementFileLeftovers, TheNextNamedTemporaryRemovesWhatAKilledProcessLeft) {
  const platform::PrivateTempFolder Folder;
  const fs::path Target = Folder.Path() / "target";
  int Ready[2];
  ASSERT_EQ(::pipe(Ready), 0);
  const pid_t Child = ::fork();
  if (Child == 0) {
    ReplacementFile Killed;
    if (Killed.Open(Target, TargetLink::Follow, TemporaryNaming::Named) != 0 || Killed.Write("secret", 6) != 6)
      ::_exit(1);
    (void)!::write(Ready[1], "r", 1);
    ::pause();
  }
  ::close(Ready[1]);
  char Byte = 0;
  ASSERT_EQ(::read(Ready[0], &Byte, 1), 1);
  ::close(Ready[0]);
  ::kill(Child, SIGKILL);
  ::waitpid(Child, nullptr, 0);
  const auto Temporaries = [&] {
    std::set<std::string> Names;
    for (const auto& Entry : fs::directory_iterator(Folder.Path())) Names.insert(Entry.path().filename().string());
    return Names;
  };
  ASSERT_EQ(Temporaries().size(), 1u);
  const fs::path Left = Folder.Path() / *Temporaries().begin();
  EXPECT_EQ(fs::status(Left).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

  ReplacementFile Held;
  ASSERT_EQ(Held.Open(Folder.Path() / "held", TargetLink::Follow, TemporaryNaming::Named), 0);
  const fs::path JustMade = Folder.Path() / ".sealwise-00000000abcd";
  WriteFile(JustMade, "");
  WriteFile(Folder.Path() / ".sealwise-other", "not a temporary's name");
  ReplacementFile Next;
  ASSERT_EQ(Next.Open(Target, TargetLink::Follow, TemporaryNaming::Named), 0);
  EXPECT_FALSE(fs::exists(Left));
  EXPECT_TRUE(fs::exists(Held.TemporaryName()));
  EXPECT_TRUE(fs::exists(JustMade));
  EXPECT_TRUE(fs::exists(Folder.Path() / ".sealwise-other"));
  // Empty and unchanged for a while, it was left before its creator locked it.
  fs::last_write_time(JustMade, fs::last_write_time(JustMade) - std::chrono::minutes(2));
  Next.Discard();
  ASSERT_EQ(Next.Open(Target, TargetLink::Follow, TemporaryNaming::Named), 0);
  EXPECT_FALSE(fs::exists(JustMade));
  EXPECT_TRUE(fs::exists(Held.TemporaryName()));
}

INSTANTIATE_TEST_SUITE_P(Naming, ReplacementFileTest,
                         ::testing::Values(TemporaryNaming::UnnamedFirst, TemporaryNaming::Named),
                         [](const auto& Info) {
                           return Info.param == TemporaryNaming::Named ? std::string("Named") : std::string("Unnamed");
                         });

}  // namespace
