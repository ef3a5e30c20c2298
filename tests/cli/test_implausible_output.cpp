// decrypt writes nothing when the result cannot be what the output's name promises.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "CliTestSupport.h"
#include "cipher/codec/OutputCheck.h"

using namespace cli_test;

namespace {

class ImplausibleOutput : public testing::Test {
 protected:
  void SetUp() override {
    for (int Line = 1; Line <= 100; ++Line) Text += "Zeile " + std::to_string(Line) + ": Grüße aus Köln\n";
    WriteFile(Folder / "brief.txt", Text);
    WriteFile(Folder / "pw", "richtig 123\n");
    WriteFile(Folder / "bad", "falsch 456\n");
    WriteFile(Folder / "old.txt", Old);
    ASSERT_EQ(
        RunCli({"encrypt", "--password-file", Folder / "pw", Folder / "brief.txt", Folder / "brief.crypt"}).ExitCode,
        0);
  }

  TCliResult Decrypt(const std::string& PasswordFile, const std::string& Output, std::vector<std::string> Options) {
    std::vector<std::string> Args{"decrypt", "--password-file", Folder / PasswordFile};
    Args.insert(Args.end(), Options.begin(), Options.end());
    Args.push_back(Folder / "brief.crypt");
    Args.push_back(Folder / Output);
    return RunCli(Args);
  }

  TScratchFolder Folder;
  std::string Text;
  const std::string Old = "an older output\n";
};

TEST_F(ImplausibleOutput, AWrongPasswordExitsWith3AndLeavesTheOldOutput) {
  const TCliResult Result = Decrypt("bad", "old.txt", {"--force"});
  EXPECT_EQ(Result.ExitCode, 3);
  EXPECT_NE(Result.Err.find("text/plain"), std::string::npos) << Result.Err;
  EXPECT_NE(Result.Err.find("password is probably wrong"), std::string::npos) << Result.Err;
  EXPECT_EQ(ReadFile(Folder / "old.txt"), Old);
  EXPECT_EQ(Folder.Names(), (std::set<std::string>{"bad", "brief.crypt", "brief.txt", "old.txt", "pw"}));
}

TEST_F(ImplausibleOutput, AWrongPasswordCreatesNoNewOutput) {
  EXPECT_EQ(Decrypt("bad", "new.txt", {}).ExitCode, 3);
  EXPECT_FALSE(fs::exists(Folder / "new.txt"));
}

TEST_F(ImplausibleOutput, NoCheckWritesTheResultAnyway) {
  const TCliResult Result = Decrypt("bad", "old.txt", {"--force", "--no-check"});
  EXPECT_EQ(Result.ExitCode, 0) << Result.Err;
  EXPECT_EQ(ReadFile(Folder / "old.txt").size(), Text.size());
  EXPECT_NE(ReadFile(Folder / "old.txt"), Text);
}

// A name without a known type is judged by the content alone, and the message says what it saw;
// names of encrypted types or arbitrary binary data are not judged.
TEST_F(ImplausibleOutput, TheRightPasswordIsWrittenAndUntypedNamesJudgedByTheContent) {
  EXPECT_EQ(Decrypt("pw", "old.txt", {"--force"}).ExitCode, 0);
  EXPECT_EQ(ReadFile(Folder / "old.txt"), Text);
  for (std::string Name : {"ohne-endung", "server.conf", "setup.ini"}) {
    SCOPED_TRACE(Name);
    EXPECT_EQ(Decrypt("pw", Name, {}).ExitCode, 0);
    const TCliResult Wrong = Decrypt("bad", "wrong-" + Name, {});
    EXPECT_EQ(Wrong.ExitCode, 3);
    EXPECT_EQ(Wrong.Err, "sealwise-cli: error: '" + Folder / ("wrong-" + Name) +
                             "' not written: the decrypted content looks like random data; the password is "
                             "probably wrong\nhint: --no-check writes it anyway\n");
    EXPECT_FALSE(fs::exists(Folder / ("wrong-" + Name)));
  }
  EXPECT_EQ(Decrypt("bad", "geheim.age", {}).ExitCode, 0);
  EXPECT_EQ(Decrypt("bad", "daten.bin", {}).ExitCode, 0);
}

// Standard output is judged as well: its first bytes are held back, and nothing is written when
// they cannot be right.
TEST_F(ImplausibleOutput, StandardOutputIsJudgedBeforeAnythingIsWritten) {
  const auto ToStandardOutput = [&](const std::string& PasswordFile, std::vector<std::string> Options) {
    std::vector<std::string> Args{"decrypt", "--password-file", Folder / PasswordFile};
    Args.insert(Args.end(), Options.begin(), Options.end());
    Args.push_back(Folder / "brief.crypt");
    Args.push_back("-");
    return RunCli(Args);
  };
  const TCliResult Right = ToStandardOutput("pw", {});
  EXPECT_EQ(Right.ExitCode, 0) << Right.Err;
  EXPECT_EQ(Right.Out, Text);
  const TCliResult Wrong = ToStandardOutput("bad", {});
  EXPECT_EQ(Wrong.ExitCode, 3);
  EXPECT_EQ(Wrong.Out, "");
  EXPECT_EQ(Wrong.Err,
            "sealwise-cli: error: nothing written to standard output: the decrypted content looks like random data; "
            "the password is probably wrong\nhint: --no-check writes it anyway\n");
  const TCliResult Unchecked = ToStandardOutput("bad", {"--no-check"});
  EXPECT_EQ(Unchecked.ExitCode, 0);
  EXPECT_EQ(Unchecked.Out.size(), Text.size());
  // Longer than the bytes held back, read from standard input.
  std::string Long;
  while (Long.size() < 3 * OutputCheckHeadSize) Long += Text;
  WriteFile(Folder / "long.txt", Long);
  ASSERT_EQ(RunCli({"encrypt", "--password-file", Folder / "pw", Folder / "long.txt", Folder / "long.crypt"}).ExitCode,
            0);
  TCliOptions FromFile;
  FromFile.StdinFile = Folder / "long.crypt";
  const TCliResult Piped = RunCli({"decrypt", "--password-file", Folder / "pw", "-", "-"}, FromFile);
  EXPECT_EQ(Piped.ExitCode, 0) << Piped.Err;
  EXPECT_EQ(Piped.Out, Long);
  FromFile.StdinFile = Folder / "long.crypt";
  const TCliResult PipedWrong = RunCli({"decrypt", "--password-file", Folder / "bad", "-", "-"}, FromFile);
  EXPECT_EQ(PipedWrong.ExitCode, 3);
  EXPECT_EQ(PipedWrong.Out, "");
}

// The content module is loaded on a thread of its own, which ends while the module's Qt stays
// loaded. Had that thread run Qt's code, its end would crash the tool now and then on Windows
// (MinGW's thread storage is freed before Qt's thread_local destructors run); run after run ends
// cleanly.
TEST_F(ImplausibleOutput, JudgedDecryptionsInARowAllEndCleanly) {
  for (int Run = 0; Run < 20; ++Run) {
    const TCliResult Result = Decrypt("pw", "back.txt", {"--force"});
    ASSERT_EQ(Result.ExitCode, 0) << "run " << Run << ": " << Result.Err;
    ASSERT_EQ(ReadFile(Folder / "back.txt"), Text) << "run " << Run;
  }
}

TEST_F(ImplausibleOutput, NoCheckIsNoOptionOfEncrypt) {
  const TCliResult Result =
      RunCli({"encrypt", "--no-check", "--password-file", Folder / "pw", Folder / "brief.txt", Folder / "x.crypt"});
  EXPECT_EQ(Result.ExitCode, 2);
  EXPECT_FALSE(fs::exists(Folder / "x.crypt"));
}

}  // namespace
