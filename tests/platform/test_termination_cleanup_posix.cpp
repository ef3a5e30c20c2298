#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>

#include "platform/CleanupFile.h"
#include "platform/PrivateTempFolder.h"
#include "platform/ReplacementFile.h"
#include "platform/TerminationCleanup.h"
#include "support/FileBytes.h"

namespace fs = std::filesystem;

namespace {

// A child that installs the cleanup over the disposition it inherits, runs Prepare and is sent
// Signal; one that outlives it a while is killed. The signal that ended it, 0 when it exited.
template <typename TPrepare>
int SignalledChild(int Signal, bool InheritedIgnored, TPrepare&& Prepare) {
  int Ready[2];
  if (pipe(Ready) != 0) return -1;
  const pid_t Pid = fork();
  if (Pid == 0) {
    if (InheritedIgnored) std::signal(Signal, SIG_IGN);
    platform::InstallTerminationCleanup();
    Prepare();
    (void)!write(Ready[1], "r", 1);
    for (;;) pause();
  }
  char Byte;
  EXPECT_EQ(read(Ready[0], &Byte, 1), 1);
  kill(Pid, Signal);
  if (InheritedIgnored) {
    usleep(100000);
    kill(Pid, SIGKILL);
  }
  int Status = 0;
  waitpid(Pid, &Status, 0);
  close(Ready[0]);
  close(Ready[1]);
  return WIFSIGNALED(Status) ? WTERMSIG(Status) : 0;
}

class TerminationCleanupTest : public ::testing::TestWithParam<int> {
 protected:
  std::size_t Entries() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(Folder.Path()), fs::directory_iterator()));
  }
  platform::PrivateTempFolder Folder;
};

// The named temporary of new content, as the window's and the tool's outputs make it where a
// folder takes no unnamed files, goes with the termination; the old target stays.
TEST_P(TerminationCleanupTest, ATerminationRemovesTheNamedTemporaryAndEndsByTheSignal) {
  const fs::path Target = Folder.Path() / "target";
  filebytes::WriteFile(Target, "old");
  const int Ended = SignalledChild(GetParam(), false, [&] {
    static platform::ReplacementFile Content;
    if (Content.Open(Target, platform::TargetLink::Follow, platform::TemporaryNaming::Named) != 0 ||
        Content.TemporaryName().empty() || Content.Write("new", 3).Error != 0)
      _exit(2);
  });
  EXPECT_EQ(Ended, GetParam());
  EXPECT_EQ(filebytes::ReadFile(Target), "old");
  EXPECT_EQ(Entries(), 1u);
}

// As under nohup: the signal changes nothing, the registered file stays.
TEST_P(TerminationCleanupTest, ASignalInheritedAsIgnoredStaysIgnored) {
  const fs::path Kept = Folder.Path() / "kept";
  filebytes::WriteFile(Kept, "x");
  const int Ended = SignalledChild(GetParam(), true, [&] {
    static platform::CleanupFile Registered;
    Registered.Set(Kept);
  });
  EXPECT_EQ(Ended, SIGKILL);
  EXPECT_TRUE(fs::exists(Kept));
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationCleanupTest, ::testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const ::testing::TestParamInfo<int>& Info) {
                           return std::string(sigabbrev_np(Info.param));
                         });

TEST(CleanupFileTest, ReRegisteringAndClearingLeaveOnlyTheCurrentFileRegistered) {
  platform::PrivateTempFolder Folder;
  const fs::path First = Folder.Path() / "first", Second = Folder.Path() / "second", Third = Folder.Path() / "third";
  for (const fs::path& Name : {First, Second, Third}) filebytes::WriteFile(Name, "x");
  const int Ended = SignalledChild(SIGTERM, false, [&] {
    static platform::CleanupFile Moved, Cleared;
    Moved.Set(First);
    Moved.Set(Second);
    Cleared.Set(Third);
    Cleared.Clear();
  });
  EXPECT_EQ(Ended, SIGTERM);
  EXPECT_TRUE(fs::exists(First));
  EXPECT_FALSE(fs::exists(Second));
  EXPECT_TRUE(fs::exists(Third));
}

}  // namespace
