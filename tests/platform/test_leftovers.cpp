// What a killed process leaves among named temporaries and private folders (POSIX; on Windows the
// system removes delete-on-close content with its handle, see test_replacement_kill).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#ifndef _WIN32
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "platform/PrivateTempFolder.h"
#include "platform/ReplacementFile.h"
#include "support/FileBytes.h"

namespace fs = std::filesystem;
using platform::ReplacementFile;
using platform::TargetLink;
using platform::TemporaryNaming;

#ifdef _WIN32

TEST(Leftovers, AreRemovedByTheSystem) {
  GTEST_SKIP() << "Windows: content is marked for deletion on close, so a killed process leaves none";
}

#else

namespace {

// Runs Work in a child that signals when it is ready, then kills it.
template <typename TWork>
void RunAndKill(TWork Work) {
  int Ready[2];
  ASSERT_EQ(::pipe(Ready), 0);
  const pid_t Child = ::fork();
  if (Child == 0) {
    Work();
    (void)!::write(Ready[1], "r", 1);
    ::pause();
  }
  ::close(Ready[1]);
  char Byte = 0;
  ASSERT_EQ(::read(Ready[0], &Byte, 1), 1);
  ::close(Ready[0]);
  ::kill(Child, SIGKILL);
  ::waitpid(Child, nullptr, 0);
}

std::set<std::string> Names(const fs::path& Folder) {
  std::set<std::string> Found;
  for (const auto& Entry : fs::directory_iterator(Folder)) Found.insert(Entry.path().filename().string());
  return Found;
}

}  // namespace

// The content is owner-only while it is written, whatever the umask and the old file's mode.
TEST(Leftovers, NamedContentIsOwnerOnlyWhileWritten) {
  const platform::PrivateTempFolder Folder;
  const fs::path Target = Folder.Path() / "target";
  filebytes::WriteFile(Target, "old");
  fs::permissions(Target, fs::perms::all);
  ReplacementFile File;
  ASSERT_EQ(File.Open(Target, TargetLink::Follow, TemporaryNaming::Named), 0);
  struct stat WhileWritten {};
  ASSERT_EQ(::fstat(File.Descriptor(), &WhileWritten), 0);
  EXPECT_EQ(WhileWritten.st_mode & 0777, 0600u);
}

// What a killed process left is removed by the next named temporary in the folder; a temporary
// that another operation holds, one that its creator has just made, and other names stay.
TEST(Leftovers, TheNextNamedTemporaryRemovesWhatAKilledProcessLeft) {
  const platform::PrivateTempFolder Folder;
  const fs::path Target = Folder.Path() / "target";
  RunAndKill([&] {
    static ReplacementFile Killed;
    if (Killed.Open(Target, TargetLink::Follow, TemporaryNaming::Named) != 0 || Killed.Write("secret", 6).Error != 0)
      ::_exit(1);
  });
  ASSERT_EQ(Names(Folder.Path()).size(), 1u);
  const fs::path Left = Folder.Path() / *Names(Folder.Path()).begin();
  EXPECT_EQ(fs::status(Left).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

  ReplacementFile Held;
  ASSERT_EQ(Held.Open(Folder.Path() / "held", TargetLink::Follow, TemporaryNaming::Named), 0);
  const fs::path JustMade = Folder.Path() / ".sealwise-00000000abcd";
  filebytes::WriteFile(JustMade, "");
  filebytes::WriteFile(Folder.Path() / ".sealwise-other", "not a temporary's name");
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

// A folder that a killed process left goes with the next one made beside it; one in use, one that
// its creator has just made and other names stay.
TEST(Leftovers, TheNextPrivateFolderRemovesWhatAKilledProcessLeft) {
  const platform::PrivateTempFolder Parent;
  RunAndKill([&] {
    static const platform::PrivateTempFolder Killed(Parent.Path());
    filebytes::WriteFile(Killed.Path() / "archive.decrypt", "plain archive");
  });
  ASSERT_EQ(Names(Parent.Path()).size(), 1u);
  const fs::path Left = Parent.Path() / *Names(Parent.Path()).begin();
  EXPECT_TRUE(fs::exists(Left / "archive.decrypt"));

  const platform::PrivateTempFolder InUse(Parent.Path());
  filebytes::WriteFile(InUse.Path() / "work", "in use");
  const fs::path JustMade = Parent.Path() / "sealwise-temp-abcDEF";
  fs::create_directory(JustMade);
  fs::create_directory(Parent.Path() / "sealwise-other");
  filebytes::WriteFile(Parent.Path() / "sealwise-other" / "kept", "kept");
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

#endif
