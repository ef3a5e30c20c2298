#include <gtest/gtest.h>

#include "CliTestSupport.h"

using namespace cli_test;

namespace {

TEST(UsageTest, UsageErrorsExitWithTwoAndTouchNothing) {
  TScratchFolder Folder;
  const std::string In = Folder / "in.txt", Out = Folder / "out.txt", Pw = Folder / "pw";
  WriteFile(In, "plain");
  WriteFile(Pw, "Kennwort");
  const std::vector<std::vector<std::string>> Cases = {
      {},
      {"frobnicate"},
      {"encrypt"},
      {"encrypt", In},
      {"decrypt", "--password-file", Pw, In, Out, "extra"},
      {"encrypt", "--bogus", "--password-file", Pw, In, Out},
      {"encrypt", In, Out, "--password-file"},
      {"encrypt", "--password-file=", In, Out},
      {"encrypt", "--password", "Kennwort", In, Out},
      {"generate", "--length", "5"},
      {"generate", "--length", "33"},
      {"generate", "--length", "-6"},
      {"generate", "--length", "x"},
      {"generate", "--length=7x"},
      {"generate", "--length"},
      {"generate", "--digits", "extra"},
      {"rate", "Kennwort"},
      {"--version", "extra"},
      {"--help", "extra"},
  };
  for (const auto& Args : Cases) {
    SCOPED_TRACE(testing::PrintToString(Args));
    TCliResult Result = RunCli(Args);
    EXPECT_EQ(Result.ExitCode, 2);
    EXPECT_EQ(Result.Out, "");
    EXPECT_NE(Result.Err.find("sealwise-cli --help"), std::string::npos) << Result.Err;
    EXPECT_EQ(Folder.Names(), (std::set<std::string>{"in.txt", "pw"}));
  }
}

TEST(UsageTest, HelpDescribesEveryCommand) {
  TCliResult Result = RunCli({"--help"});
  EXPECT_EQ(Result.ExitCode, 0);
  EXPECT_EQ(Result.Err, "");
  for (const char* Line : {"sealwise-cli encrypt [--password-file FILE] [--force] IN OUT",
                           "sealwise-cli decrypt [--password-file FILE] [--force] [--no-check] IN OUT",
                           "sealwise-cli generate [--length N] [--special] [--upper] [--lower] "
                           "[--digits]",
                           "sealwise-cli rate", "sealwise-cli --help | --version"})
    EXPECT_NE(Result.Out.find(Line), std::string::npos) << Line;
}

TEST(UsageTest, VersionIsTheProgramVersion) {
  TCliResult Result = RunCli({"--version"});
  EXPECT_EQ(Result.ExitCode, 0);
  EXPECT_EQ(Result.Out, "sealwise-cli 1.0\n");
}

}  // namespace
