// decrypt writes nothing when the result cannot be what the output's name promises.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "CliTestSupport.h"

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

TEST_F(ImplausibleOutput, TheRightPasswordAndUntypedNamesAreWritten) {
  EXPECT_EQ(Decrypt("pw", "old.txt", {"--force"}).ExitCode, 0);
  EXPECT_EQ(ReadFile(Folder / "old.txt"), Text);
  // A name of no known type promises nothing, so no result is refused.
  EXPECT_EQ(Decrypt("bad", "ohne-endung", {}).ExitCode, 0);
}

TEST_F(ImplausibleOutput, NoCheckIsNoOptionOfEncrypt) {
  const TCliResult Result =
      RunCli({"encrypt", "--no-check", "--password-file", Folder / "pw", Folder / "brief.txt", Folder / "x.crypt"});
  EXPECT_EQ(Result.ExitCode, 2);
  EXPECT_FALSE(fs::exists(Folder / "x.crypt"));
}

}  // namespace
