/*
 * Checks how the tool reads its command line: wrong usage ends with exit code 2, an error and a
 * hint on standard error, while help and version go to standard output with exit code 0. The tests
 * are tables of argument lists that are passed to RunCli one by one. They share no fixture and no
 * state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "CliTestSupport.h"

using namespace cli_test;

namespace {

TEST(UsageTest, UsageErrorsExitWithTwoInOneFormAndTouchNothing) {
  TScratchFolder Folder;
  // Input and password file exist, so a complaint cannot be due to a missing file, and Out must
  // not appear.
  const std::string In = Folder / "in.txt", Out = Folder / "out.txt", Pw = Folder / "pw";
  WriteFile(In, "plain");
  WriteFile(Pw, "Kennwort");
  struct Case {
    std::vector<std::string> Args;
    std::string Message;
    std::string HelpOf;  // the command whose help the hint names; empty: the program's
  };
  // Messages are compared from their start, so a case may leave out the end. Lengths 5 and 33 lie
  // just outside the range 6 to 32; "-6" has to be taken as the value of --length and not as an
  // option, and "7x" must not pass as 7. An option given once with a separate value and once with
  // "=" still counts as given twice.
  const Case Cases[] = {
      {{}, "no command given", ""},
      {{"frobnicate"}, "unknown command 'frobnicate'", ""},
      {{"--frobnicate"}, "unknown option '--frobnicate'", ""},
      {{"encrypt"}, "missing the input file and the output file", "encrypt"},
      {{"encrypt", In}, "missing the output file", "encrypt"},
      {{"decrypt", "--password-file", Pw, In, Out, "extra", "more"}, "too many arguments: 'extra' 'more'", "decrypt"},
      {{"encrypt", "--bogus", "--password-file", Pw, In, Out}, "unknown option '--bogus'", "encrypt"},
      {{"encrypt", "--no-check", In, Out}, "unknown option '--no-check'", "encrypt"},
      {{"encrypt", In, Out, "--password-file"}, "option --password-file needs a value", "encrypt"},
      {{"encrypt", "--password-file=", In, Out}, "option --password-file needs a file name", "encrypt"},
      {{"encrypt", "--password", "Kennwort", In, Out}, "unknown option '--password'", "encrypt"},
      {{"encrypt", "--force=yes", In, Out}, "option --force takes no value", "encrypt"},
      {{"encrypt", "--force", "--force", In, Out}, "option --force is given more than once", "encrypt"},
      {{"decrypt", "--password-file", Pw, "--password-file=" + Pw, In, Out},
       "option --password-file is given more than once",
       "decrypt"},
      {{"generate", "--upper", "--length", "8", "--upper"}, "option --upper is given more than once", "generate"},
      {{"generate", "--length", "5"}, "invalid length '5': expected a number from 6 to 32", "generate"},
      {{"generate", "--length", "33"}, "invalid length '33'", "generate"},
      {{"generate", "--length", "-6"}, "invalid length '-6'", "generate"},
      {{"generate", "--length=7x"}, "invalid length '7x'", "generate"},
      {{"generate", "--length"}, "option --length needs a value", "generate"},
      {{"generate", "--digits", "extra"}, "too many arguments: 'extra'", "generate"},
      {{"rate", "Kennwort"}, "too many arguments: 'Kennwort'", "rate"},
      {{"help", "encrypt", "decrypt"}, "too many arguments: 'decrypt'", ""},
      {{"help", "frobnicate"}, "unknown command 'frobnicate'", ""},
      {{"--version", "extra"}, "too many arguments: 'extra'", ""},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::PrintToString(C.Args));
    TCliResult Result = RunCli(C.Args);
    EXPECT_EQ(Result.ExitCode, 2);
    EXPECT_EQ(Result.Out, "");
    // With HelpOf "encrypt" the hint names 'sealwise-cli encrypt --help', with an empty HelpOf
    // 'sealwise-cli --help'.
    const std::string Hint = "hint: see 'sealwise-cli " + (C.HelpOf.empty() ? "" : C.HelpOf + " ") + "--help'\n";
    EXPECT_TRUE(Result.Err.starts_with("sealwise-cli: error: " + C.Message)) << Result.Err;
    // Together with the check of the start this fixes both ends of the output and leaves the text
    // between them free.
    EXPECT_TRUE(Result.Err.ends_with("\n" + Hint)) << Result.Err;
    EXPECT_EQ(Folder.Names(), (std::set<std::string>{"in.txt", "pw"}));
  }
}

TEST(UsageTest, EveryFormOfHelpPrintsTheSameText) {
  // Each group lists command lines that must give one and the same text. Some contain mistakes,
  // such as a surplus argument or a repeated --force: a request for help takes precedence over
  // them.
  const std::vector<std::vector<std::vector<std::string>>> Forms = {
      {{"help"}, {"--help"}, {"-h"}, {"help", "help"}, {"help", "--help"}},
      {{"help", "encrypt"}, {"encrypt", "--help"}, {"encrypt", "-h"}, {"encrypt", "in", "out", "extra", "--help"}},
      {{"help", "decrypt"}, {"decrypt", "--force", "--force", "--help"}},
      {{"help", "generate"}, {"generate", "--help"}},
      {{"help", "rate"}, {"rate", "--help"}},
  };
  std::set<std::string> Texts;
  for (const auto& Group : Forms) {
    const std::string First = RunCli(Group.front()).Out;
    // insert reports false if the text is already in the set, that is, if two groups share their
    // help.
    EXPECT_TRUE(Texts.insert(First).second) << "the same text as another command's help";
    // The first form is run again here, so its exit code and error output are checked too.
    for (const auto& Args : Group) {
      SCOPED_TRACE(testing::PrintToString(Args));
      TCliResult Result = RunCli(Args);
      EXPECT_EQ(Result.ExitCode, 0);
      EXPECT_EQ(Result.Err, "");
      EXPECT_EQ(Result.Out, First);
      EXPECT_NE(Result.Out.find("Usage:"), std::string::npos);
      EXPECT_NE(Result.Out.find("\nExamples:\n  "), std::string::npos);
    }
  }
}

// For exit codes 1 and 3 only the start of the row is looked for, so their wording is free. In the
// last check, 21 is the length of "sealwise-cli: error: ", so the message must follow the prefix
// directly.
TEST(UsageTest, HelpShowsEveryCommandAndTheExitCodes) {
  const std::string Help = RunCli({"--help"}).Out;
  for (const char* Line : {"sealwise-cli encrypt [--password-file FILE] [--force] IN OUT",
                           "sealwise-cli decrypt [--password-file FILE] [--force] [--no-check] IN OUT",
                           "sealwise-cli generate [--length N] [--special] [--upper] [--lower] [--digits]",
                           "sealwise-cli rate", "sealwise-cli help [COMMAND]", "sealwise-cli --help | --version",
                           "\n  0  success", "\n  1  ", "\n  2  usage error", "\n  3  "})
    EXPECT_NE(Help.find(Line), std::string::npos) << Line;
  // "--" ends the options: a file may be called "--help".
  EXPECT_EQ(RunCli({"encrypt", "--", "--help"}).Err.find("missing the output file"), 21u);
}

TEST(UsageTest, VersionIsTheProgramVersion) {
  // The whole output is compared, so a change of the program version has to be repeated here.
  for (const char* Option : {"--version", "-V"}) {
    TCliResult Result = RunCli({Option});
    EXPECT_EQ(Result.ExitCode, 0) << Option;
    EXPECT_EQ(Result.Out, "sealwise-cli 1.0.0\n") << Option;
  }
}

}  // namespace
