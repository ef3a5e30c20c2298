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
  const std::string Big = Folder / "big.bin";
  WriteFile(Big, PatternBytes(1 << 20));
  WriteFile(Folder / "old.out", Old);
  TCliOptions Limited;
  Limited.FileSizeLimit = 64 * 1024;
  for (std::string Command : {"encrypt", "decrypt"}) {
    SCOPED_TRACE(Command);
    TCliResult Fresh =
        RunCli({Command, "--password-file", Folder / "pw", Folder / "big.bin", Folder / "new.out"}, Limited);
    EXPECT_EQ(Fresh.ExitCode, 1);
    EXPECT_NE(Fresh.Err.find("'" + Big + "' failed"), std::string::npos) << Fresh.Err;
    TCliResult Replacing =
        RunCli({Command, "--force", "--password-file", Folder / "pw", Folder / "big.bin", Folder / "old.out"}, Limited);
    EXPECT_EQ(Replacing.ExitCode, 1);
    EXPECT_EQ(ReadFile(Folder / "old.out"), Old);
    EXPECT_EQ(Folder.Names(), (std::set<std::string>{"pw", "big.bin", "old.out"}));
  }
}

// Tolerates files that vanish while it looks.
bool HasTemporaryFileWithData(const TScratchFolder& Folder) {
  std::error_code Error;
  for (const auto& Entry : fs::directory_iterator(Folder.Path(), Error)) {
    std::uintmax_t Size = fs::file_size(Entry.path(), Error);
    if (Entry.path().filename().string().starts_with(".") && !Error && Size > 0) return true;
  }
  return false;
}

TEST_F(FailureTest, StoppingSignalRemovesTheTemporaryFile) {
  {
    // Sparse: large to read, small on disk.
    std::ofstream Input(Folder / "huge.bin", std::ios::binary);
  }
  fs::resize_file(Folder / "huge.bin", std::uintmax_t{8} << 30);
  for (int Signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(strsignal(Signal));
    pid_t Pid = StartCli({"encrypt", "--password-file", Folder / "pw", Folder / "huge.bin", Folder / "out.crypt"});
    auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!HasTemporaryFileWithData(Folder) && std::chrono::steady_clock::now() < Deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(HasTemporaryFileWithData(Folder));
    kill(Pid, Signal);
    TCliResult Result = WaitForCli(Pid);
    EXPECT_EQ(Result.Signal, Signal);
    EXPECT_EQ(Folder.Names(), (std::set<std::string>{"pw", "huge.bin"}));
  }
}

}  // namespace
