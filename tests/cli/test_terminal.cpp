/*
 * Runs the tool on a pseudo-terminal and checks how it asks for passwords and when it draws a
 * progress bar. A test waits for a prompt, types an entry and calls Finish, whose result carries
 * the screen text in Err and the exit code or signal. Waiting before typing is essential, since
 * text typed before the tool turns echo off would appear on the screen. Files produced on the
 * terminal are checked by runs with a password file, and the other way round.
 */
#include <gtest/gtest.h>
#ifndef _WIN32
#include <termios.h>
#endif

#include "CliTestSupport.h"

using namespace cli_test;

namespace {

class TerminalTest : public testing::Test {
 protected:
  void SetUp() override { WriteFile(Folder / "plain.bin", PatternBytes(100)); }
  // Asks the terminal for its present settings through the master side, so it tells what the tool
  // has set, even after the tool has ended. The Windows branch has no termios to ask and returns a
  // constant.
  bool EchoOn([[maybe_unused]] const TCliOnTerminal& Tool) {
#ifdef _WIN32
    return false;
#else
    termios Settings{};
    tcgetattr(Tool.Master(), &Settings);
    return (Settings.c_lflag & ECHO) != 0;
#endif
  }
  TScratchFolder Folder;
};

TEST_F(TerminalTest, EncryptAsksTwiceWithoutEchoAndUsesThePassword) {
  SKIP_WITHOUT_PSEUDO_TERMINALS();
  TCliOnTerminal Tool({"encrypt", Folder / "plain.bin", Folder / "out.crypt"});
  ASSERT_TRUE(Tool.WaitFor("Password: "));
  // The prompt is already visible, so this also checks the order: echo has to be off before the
  // prompt is written.
  EXPECT_FALSE(EchoOn(Tool));
  Tool.Type("Geheim 1\n");
  ASSERT_TRUE(Tool.WaitFor("Repeat password: "));
  Tool.Type("Geheim 1\n");
  TCliResult Result = Tool.Finish();
  ASSERT_EQ(Result.ExitCode, 0) << Result.Err;
  EXPECT_EQ(Result.Err.find("Geheim"), std::string::npos) << Result.Err;

  // The same password without a line end. Decryption succeeds only if the typed entry was used
  // without its newline.
  WriteFile(Folder / "pw", "Geheim 1");
  ASSERT_EQ(RunCli({"decrypt", "--password-file", Folder / "pw", Folder / "out.crypt", Folder / "back.bin"}).ExitCode,
            0);
  EXPECT_EQ(ReadFile(Folder / "back.bin"), ReadFile(Folder / "plain.bin"));
}

TEST_F(TerminalTest, DecryptAsksOnce) {
  SKIP_WITHOUT_PSEUDO_TERMINALS();
  WriteFile(Folder / "pw", "Geheim");
  ASSERT_EQ(RunCli({"encrypt", "--password-file", Folder / "pw", Folder / "plain.bin", Folder / "in.crypt"}).ExitCode,
            0);
  TCliOnTerminal Tool({"decrypt", Folder / "in.crypt", Folder / "back.bin"});
  ASSERT_TRUE(Tool.WaitFor("Password: "));
  // The file was encrypted with plain "Geheim", so neither character of this line end may become
  // part of the password.
  Tool.Type("Geheim\r\n");
  TCliResult Result = Tool.Finish();
  ASSERT_EQ(Result.ExitCode, 0) << Result.Err;
  EXPECT_EQ(Result.Err.find("Repeat"), std::string::npos);
  EXPECT_EQ(ReadFile(Folder / "back.bin"), ReadFile(Folder / "plain.bin"));
}

TEST_F(TerminalTest, MismatchedOrEmptyEntriesAreRefused) {
  SKIP_WITHOUT_PSEUDO_TERMINALS();
  struct Case {
    std::vector<std::string> Entries;
    std::string Message;
  };
  // The empty entry is refused right after the first prompt; no second entry is supplied for it.
  const Case Cases[] = {{{"Geheim\n", "Geheim2\n"}, "the two passwords do not match"},
                        {{"\n"}, "the password is empty"}};
  for (const Case& C : Cases) {
    TCliOnTerminal Tool({"encrypt", Folder / "plain.bin", Folder / "out.crypt"});
    for (const std::string& Entry : C.Entries) {
      // The common tail of "Password: " and "Repeat password: ", so one loop serves both prompts.
      ASSERT_TRUE(Tool.WaitFor("assword: "));
      Tool.Type(Entry);
    }
    TCliResult Result = Tool.Finish();
    EXPECT_EQ(Result.ExitCode, 1);
    EXPECT_NE(Result.Err.find(C.Message), std::string::npos) << Result.Err;
    // Neither an output nor a temporary file remains, which also gives the next case the same
    // starting folder.
    EXPECT_EQ(Folder.Names(), (std::set<std::string>{"plain.bin"}));
  }
}

TEST_F(TerminalTest, AnEndOfInputAtThePromptEndsItsLine) {
  SKIP_WITHOUT_PSEUDO_TERMINALS();
  struct Case {
    std::string Command;
    std::vector<std::string> Entries;
    std::string Screen;
  };
  // \x04 is Ctrl-D, which ends the input without a newline, so the tool itself has to finish the
  // prompt's line before the error. The terminal shows each newline as \r\n. In the second case
  // the repeated entry is empty and so differs from "Geheim".
  const Case Cases[] = {
      {"decrypt", {"\x04"}, "Password: \r\nsealwise-cli: error: the password is empty\r\n"},
      {"encrypt", {"Geheim\n", "\x04"}, "Repeat password: \r\nsealwise-cli: error: the two passwords do not match\r\n"},
  };
  // Not a real encrypted file; it suffices because the empty password is refused before the
  // content matters.
  WriteFile(Folder / "in.crypt", PatternBytes(100));
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Command);
    TCliOnTerminal Tool({C.Command, Folder / (C.Command == "encrypt" ? "plain.bin" : "in.crypt"), Folder / "out.bin"});
    for (const std::string& Entry : C.Entries) {
      ASSERT_TRUE(Tool.WaitFor("assword: "));
      Tool.Type(Entry);
    }
    TCliResult Result = Tool.Finish();
    EXPECT_EQ(Result.ExitCode, 1);
    EXPECT_TRUE(Result.Err.ends_with(C.Screen)) << testing::PrintToString(Result.Err);
    EXPECT_FALSE(fs::exists(Folder / "out.bin"));
  }
}

TEST_F(TerminalTest, InterruptAtThePromptRestoresEcho) {
  SKIP_WITHOUT_PSEUDO_TERMINALS();
  TCliOnTerminal Tool({"encrypt", Folder / "plain.bin", Folder / "out.crypt"});
  ASSERT_TRUE(Tool.WaitFor("Password: "));
  ASSERT_FALSE(EchoOn(Tool));
  // \x03 is Ctrl-C, which the terminal turns into SIGINT as long as the tool has left signal keys
  // enabled.
  Tool.Type("\x03");
  TCliResult Result = Tool.Finish();
  // The tool has to end by the signal itself, not by an ordinary exit, and still put echo back
  // first.
  EXPECT_EQ(Result.Signal, SIGINT);
  EXPECT_TRUE(EchoOn(Tool));
}

TEST_F(TerminalTest, ProgressBarOnlyForLargeInputs) {
  SKIP_WITHOUT_PSEUDO_TERMINALS();
  WriteFile(Folder / "pw", "Geheim");
  // 8 << 20 is 8388608 bytes, exactly the 8.0 MiB expected in the last state of the bar. The
  // carriage return before "[" lets each state overwrite the previous one.
  WriteFile(Folder / "large.bin", PatternBytes(8 << 20));
  TCliOnTerminal Large({"encrypt", "--password-file", Folder / "pw", Folder / "large.bin", Folder / "large.crypt"});
  TCliResult Shown = Large.Finish();
  ASSERT_EQ(Shown.ExitCode, 0) << Shown.Err;
  EXPECT_NE(Shown.Err.find("\r["), std::string::npos) << Shown.Err;
  EXPECT_NE(Shown.Err.find("100%  8.0 / 8.0 MiB"), std::string::npos) << Shown.Err;

  TCliOnTerminal Small({"encrypt", "--password-file", Folder / "pw", Folder / "plain.bin", Folder / "small.crypt"});
  TCliResult Hidden = Small.Finish();
  ASSERT_EQ(Hidden.ExitCode, 0) << Hidden.Err;
  // For 100 bytes the screen has to stay completely empty, not just free of a bar.
  EXPECT_EQ(Hidden.Err, "");
}

}  // namespace
