#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "CliTestSupport.h"

using namespace cli_test;

namespace {

class FailureTest : public testing::Test {
 protected:
  void SetUp() override { WriteFile(Folder / "pw", "Kennwort\n"); }
  TScratchFolder Folder;
};

// A file-size limit stops the writing part-way, for root as for anyone.
TEST_F(FailureTest, WriteFailureLeavesNoOutputAndKeepsTheOldOne) {
  const std::string Old = "an older output, kept until the new one is complete";
  WriteFile(Folder / "big.bin", PatternBytes(1 << 20));
  WriteFile(Folder / "old.out", Old);
  TCliOptions Limited;
  Limited.FileSizeLimit = 64 * 1024;
  for (std::string Command : {"encrypt", "decrypt"}) {
    SCOPED_TRACE(Command);
    TCliResult Fresh =
        RunCli({Command, "--password-file", Folder / "pw", Folder / "big.bin", Folder / "new.out"}, Limited);
    EXPECT_EQ(Fresh.ExitCode, 1);
    EXPECT_NE(Fresh.Err.find("'" + Folder / "big.bin" + "' failed"), std::string::npos) << Fresh.Err;
    TCliResult Replacing =
        RunCli({Command, "--force", "--password-file", Folder / "pw", Folder / "big.bin", Folder / "old.out"}, Limited);
    EXPECT_EQ(Replacing.ExitCode, 1);
    EXPECT_EQ(ReadFile(Folder / "old.out"), Old);
    EXPECT_EQ(Folder.Names(), (std::set<std::string>{"pw", "big.bin", "old.out"}));
  }
}

// Whether the tool has written into a new file in Folder (named or not); tolerates descriptors
// that close while it looks.
bool IsWritingInto(pid_t Pid, const TScratchFolder& Folder, const std::string& Input) {
  std::error_code Error;
  for (const auto& Entry : fs::directory_iterator("/proc/" + std::to_string(Pid) + "/fd", Error)) {
    const fs::path Target = fs::read_symlink(Entry.path(), Error);
    if (Error || Target == Input || !Target.string().starts_with(Folder.Path().string())) continue;
    if (fs::is_regular_file(Entry.path(), Error) && fs::file_size(Entry.path(), Error) > 0 && !Error) return true;
  }
  return false;
}

TEST_F(FailureTest, AStoppedOrKilledRunLeavesTheOldOutputAndNothingElse) {
  {
    // Sparse: large to read, small on disk.
    std::ofstream Input(Folder / "huge.bin", std::ios::binary);
  }
  fs::resize_file(Folder / "huge.bin", std::uintmax_t{8} << 30);
  const std::string Old = PatternBytes(3000);
  WriteFile(Folder / "out.crypt", Old);
  for (int Signal : {SIGINT, SIGTERM, SIGKILL}) {
    SCOPED_TRACE(strsignal(Signal));
    pid_t Pid =
        StartCli({"encrypt", "--force", "--password-file", Folder / "pw", Folder / "huge.bin", Folder / "out.crypt"});
    auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!IsWritingInto(Pid, Folder, Folder / "huge.bin") && std::chrono::steady_clock::now() < Deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(IsWritingInto(Pid, Folder, Folder / "huge.bin"));
    kill(Pid, Signal);
    TCliResult Result = WaitForCli(Pid);
    EXPECT_EQ(Result.Signal, Signal);
    EXPECT_EQ(ReadFile(Folder / "out.crypt"), Old);
    EXPECT_EQ(Folder.Names(), (std::set<std::string>{"pw", "huge.bin", "out.crypt"}));
  }
}

}  // namespace
