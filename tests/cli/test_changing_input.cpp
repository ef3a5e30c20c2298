/*
 * Changes the length of an input while the tool is reading it, and expects an error and no output.
 * RunAndResizeInput forks the tool, polls BytesReadBy until reading is under way, then resizes the
 * file while the process is stopped. The test runs this for encrypt and decrypt, shrinking and
 * growing, and skips when the stop came too late.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "CliTestSupport.h"

using namespace cli_test;

namespace {

#ifndef _WIN32
// Bytes the process has read so far, from /proc; -1 once it is gone.
long long BytesReadBy(pid_t Pid) {
  std::ifstream Io("/proc/" + std::to_string(Pid) + "/io");
  for (std::string Key; Io >> Key;) {
    long long Value = 0;
    Io >> Value;
    // Counts the bytes of all read calls, so the password file and what the loader reads are
    // included.
    if (Key == "rchar:") return Value;
  }
  return -1;
}

// Runs the tool with standard error into a file, stops it once it has read From bytes, resizes
// the input to NewSize and lets it go on.
TCliResult RunAndResizeInput(std::vector<std::string> Args, const std::string& Input, long long From,
                             std::uintmax_t NewSize, const std::string& ErrName) {
  const pid_t Pid = fork();
  if (Pid == 0) {
    setsid();
    // A file needs no reader, whereas a pipe would have to be drained while this process is busy
    // polling.
    if (!freopen(ErrName.c_str(), "w", stderr)) _exit(127);
    ExecCli(std::move(Args), {});
  }
  const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (BytesReadBy(Pid) < From && std::chrono::steady_clock::now() < Deadline)
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  kill(Pid, SIGSTOP);
  const long long ReadWhenStopped = BytesReadBy(Pid);
  fs::resize_file(Input, NewSize);
  kill(Pid, SIGCONT);
  TCliResult Result = WaitForCli(Pid);
  Result.Err = ReadFile(ErrName);
  fs::remove(ErrName);
  // Too late to prove anything: at 72 MiB after shrinking, the limit is 36 MiB read. No real
  // result is -2, as exit codes are 0 to 255 and a signal gives -1.
  if (ReadWhenStopped >= static_cast<long long>(fs::file_size(Input)) / 2) Result.ExitCode = -2;
  return Result;
}
#endif

TEST(ChangingInput, AnInputThatShrinksOrGrowsWhileReadFailsAndWritesNothing) {
#ifdef _WIN32
  GTEST_SKIP() << NoProcessFiles << "; on Windows the input is open without write sharing and cannot change";
#else
  TScratchFolder Folder;
  WriteFile(Folder / "pw", "Kennwort\n");
  constexpr std::size_t Size = 96 << 20;
  WriteFile(Folder / "plain", PatternBytes(Size));
  ASSERT_EQ(RunCli({"encrypt", "--password-file", Folder / "pw", Folder / "plain", Folder / "cipher"}).ExitCode, 0);
  const std::string Plain = ReadFile(Folder / "plain");
  const std::string Cipher = ReadFile(Folder / "cipher");
  struct Case {
    const char* Command;
    const char* Input;
    std::uintmax_t NewSize;
    const char* Change;
  };
  // Sizes derive from the plain text. The cipher text is 8 nonce bytes longer, so Size + 1 would
  // shrink it; Size + 100 makes it grow.
  for (const Case& Each :
       {Case{"encrypt", "plain", Size / 4 * 3, "shrank"}, Case{"encrypt", "plain", Size + 1, "grew"},
        Case{"decrypt", "cipher", Size / 4 * 3, "shrank"}, Case{"decrypt", "cipher", Size + 100, "grew"}}) {
    SCOPED_TRACE(std::string(Each.Command) + " " + Each.Change);
    const std::string Input = Folder / Each.Input;
    // Restores the full length, since the case before left this input resized.
    WriteFile(Input, Each.Input == std::string("plain") ? Plain : Cipher);
    const TCliResult Result = RunAndResizeInput({Each.Command, "--password-file", Folder / "pw", Input, Folder / "out"},
                                                Input, 4 << 20, Each.NewSize, Folder / "err");
    if (Result.ExitCode == -2) GTEST_SKIP() << "the tool had read half the input before it could be stopped";
    EXPECT_EQ(Result.ExitCode, 1);
    EXPECT_EQ(Result.Err.rfind("sealwise-cli: error: ", 0), 0u) << Result.Err;
    EXPECT_NE(Result.Err.find("input file '" + Input + "' " + Each.Change + " while it was read"), std::string::npos)
        << Result.Err;
    EXPECT_EQ(Folder.Names(), (std::set<std::string>{"pw", "plain", "cipher"}));
  }
#endif
}

}  // namespace
