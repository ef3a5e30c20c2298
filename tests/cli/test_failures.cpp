#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "CliTestSupport.h"
#include "platform/ReplacementFile.h"
#ifndef _WIN32
#include "support/PrivateTmpfs.h"
#include "support/ProcessFiles.h"
#endif

using namespace cli_test;

namespace {

class FailureTest : public testing::Test {
 protected:
  void SetUp() override { WriteFile(Folder / "pw", "Kennwort\n"); }
  // An empty name while the folder holds no named temporary file.
  std::string TemporaryName() const {
    for (const std::string& Name : Folder.Names())
      if (Name.starts_with(".sealwise-")) return Name;
    return {};
  }
  // The named temporary file once something has been written into it; empty after 20 s.
  std::string WrittenTemporary() const {
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < Deadline) {
      std::error_code Error;
      const std::string Name = TemporaryName();
      if (!Name.empty() && fs::file_size(Folder / Name, Error) > 0 && !Error) return Name;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return {};
  }
  // Sparse: large to read, small on disk.
  void MakeHugeInput() {
    { std::ofstream Input(Folder / "huge.bin", std::ios::binary); }
    fs::resize_file(Folder / "huge.bin", std::uintmax_t{8} << 30);
  }
  // Started into out.crypt; returns once it writes there.
  auto StartEncryptingHugeInput(const TCliOptions& Options) {
    const auto Tool = StartCli(
        {"encrypt", "--force", "--password-file", Folder / "pw", Folder / "huge.bin", Folder / "out.crypt"}, Options);
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool Writing = false;
    while (!(Writing = IsWriting(Tool)) && std::chrono::steady_clock::now() < Deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Seen once: what comes after is checked by the caller; a second look may miss a descriptor
    // that the tool's threads are passing on.
    EXPECT_TRUE(Writing);
    return Tool;
  }
#ifdef _WIN32
  // The content is a named file, marked for deletion on close, beside the output.
  bool IsWriting(HANDLE) const {
    for (const std::string& Name : Folder.Names())
      if (Name != "pw" && Name != "huge.bin" && Name != "out.crypt" && fs::file_size(Folder.Path() / Name) > 0)
        return true;
    return false;
  }
#else
  bool IsWriting(pid_t Pid) const { return IsWritingInto(Pid, Folder.Path(), Folder / "huge.bin"); }
#endif
  TScratchFolder Folder;
};

[[maybe_unused]] fs::perms Mode(const fs::path& Name) { return fs::status(Name).permissions() & fs::perms::all; }

TEST_F(FailureTest, AFullDiskLeavesTheOldOutputAndNothingElse) {
#ifdef _WIN32
  GTEST_SKIP() << NoSmallDisk;
#else
  TPrivateTmpfs Disk("64k");
  if (!Disk.Available()) GTEST_SKIP() << "no small file system for a full disk: " << Disk.Problem();
  const std::string Old = PatternBytes(20000);
  const std::string Output = (Disk.Path() / "out").string();
  WriteFile(Folder / "big.bin", PatternBytes(200000));
  for (std::string Command : {"encrypt", "decrypt"}) {
    SCOPED_TRACE(Command);
    WriteFile(Output, Old);
    TCliResult Result = RunCli({Command, "--force", "--password-file", Folder / "pw", Folder / "big.bin", Output});
    EXPECT_EQ(Result.ExitCode, 1);
    EXPECT_NE(Result.Err.find(std::strerror(ENOSPC)), std::string::npos) << Result.Err;
    EXPECT_EQ(ReadFile(Output), Old);
    EXPECT_EQ(std::distance(fs::directory_iterator(Disk.Path()), fs::directory_iterator()), 1);
  }
#endif
}

TEST_F(FailureTest, AnInputThatIsBeingReplacedIsNotRead) {
  const std::string Plain = Folder / "plain.bin";
  WriteFile(Plain, "plain");
  platform::ReplacementFile Writer;
  ASSERT_EQ(Writer.Open(Plain), 0);
  TCliResult Result = RunCli({"encrypt", "--password-file", Folder / "pw", Plain, Folder / "out"});
  EXPECT_EQ(Result.ExitCode, 1);
  EXPECT_NE(Result.Err.find("'" + Plain + "': in use by another operation"), std::string::npos) << Result.Err;
  std::set<std::string> Expected{"pw", "plain.bin"};
  // On Windows the writer's content has a name while it is open.
  if (!Writer.TemporaryName().empty()) Expected.insert(platform::Utf8FromPath(Writer.TemporaryName().filename()));
  EXPECT_EQ(Folder.Names(), Expected);
}

// A file-size limit stops the writing part-way, for root as for anyone.
TEST_F(FailureTest, WriteFailureLeavesNoOutputAndKeepsTheOldOne) {
#ifdef _WIN32
  GTEST_SKIP() << NoFileSizeLimit;
#endif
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

TEST_F(FailureTest, AStoppedOrKilledRunLeavesTheOldOutputAndNothingElse) {
  MakeHugeInput();
  const std::string Old = PatternBytes(3000);
  WriteFile(Folder / "out.crypt", Old);
#ifdef _WIN32
  // As the system ends a process: its handles close, and the content marked for deletion goes.
  const HANDLE Tool = StartEncryptingHugeInput({});
  TerminateProcess(Tool, 9);
  EXPECT_EQ(WaitForCli(Tool).ExitCode, 9);
  EXPECT_EQ(ReadFile(Folder / "out.crypt"), Old);
  EXPECT_EQ(Folder.Names(), (std::set<std::string>{"pw", "huge.bin", "out.crypt"}));
#else
  for (int Signal : {SIGINT, SIGTERM, SIGHUP, SIGKILL}) {
    SCOPED_TRACE(strsignal(Signal));
    pid_t Pid = StartEncryptingHugeInput({});
    kill(Pid, Signal);
    TCliResult Result = WaitForCli(Pid);
    EXPECT_EQ(Result.Signal, Signal);
    EXPECT_EQ(ReadFile(Folder / "out.crypt"), Old);
    EXPECT_EQ(Folder.Names(), (std::set<std::string>{"pw", "huge.bin", "out.crypt"}));
  }
#endif
}

// Where a folder refuses unnamed files the content is a named file: owner-only while it is
// written, whatever the umask, removed on a handled signal, and after a kill by the next run.
TEST_F(FailureTest, ANamedTemporaryIsOwnerOnlyAndTheNextRunRemovesWhatAKillLeft) {
#ifdef _WIN32
  GTEST_SKIP() << "POSIX: folders without unnamed files, modes and signals; Windows content is deleted on close "
                  "(platform_test_replacement_kill)";
#else
  MakeHugeInput();
  const std::string Huge = Folder / "huge.bin";
  WriteFile(Folder / "small", "small");
  TCliOptions NoUnnamed;
  NoUnnamed.NoUnnamedFiles = true;
  const mode_t Saved = ::umask(0);
  for (int Signal : {SIGTERM, SIGKILL}) {
    SCOPED_TRACE(strsignal(Signal));
    pid_t Pid = StartCli({"encrypt", "--password-file", Folder / "pw", Huge, Folder / "out.crypt"}, NoUnnamed);
    const std::string Temporary = WrittenTemporary();
    const fs::perms WhileWritten = Temporary.empty() ? fs::perms::none : Mode(Folder / Temporary);
    kill(Pid, Temporary.empty() ? SIGKILL : Signal);
    ASSERT_FALSE(Temporary.empty()) << "no named temporary file was written";
    EXPECT_EQ(WhileWritten, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(WaitForCli(Pid).Signal, Signal);
    EXPECT_EQ(TemporaryName().empty(), Signal != SIGKILL);
  }
  TCliResult Next =
      RunCli({"encrypt", "--password-file", Folder / "pw", Folder / "small", Folder / "small.crypt"}, NoUnnamed);
  ::umask(Saved);
  EXPECT_EQ(Next.ExitCode, 0) << Next.Err;
  EXPECT_EQ(Folder.Names(), (std::set<std::string>{"pw", "huge.bin", "small", "small.crypt"}));
  EXPECT_EQ(Mode(Folder / "small.crypt"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                              fs::perms::group_write | fs::perms::others_read |
                                              fs::perms::others_write);
#endif
}

// As under nohup: a hang-up that the caller ignores leaves the run going, and a termination then
// still cleans up.
TEST_F(FailureTest, ASignalInheritedAsIgnoredStaysIgnored) {
#ifdef _WIN32
  GTEST_SKIP() << NoSignals << "; a Ctrl+C that the caller ignores is the system's to hold back";
#else
  MakeHugeInput();
  for (int Signal : {SIGHUP, SIGINT}) {
    SCOPED_TRACE(strsignal(Signal));
    TCliOptions Ignoring;
    Ignoring.IgnoredSignal = Signal;
    pid_t Pid = StartEncryptingHugeInput(Ignoring);
    kill(Pid, Signal);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    kill(Pid, SIGTERM);
    EXPECT_EQ(WaitForCli(Pid).Signal, SIGTERM);
    EXPECT_EQ(Folder.Names(), (std::set<std::string>{"pw", "huge.bin"}));
  }
#endif
}

}  // namespace
