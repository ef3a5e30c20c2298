// Passwords that encryption refuses, and password files that neither direction takes; the files
// on disk stay as they were.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "CliTestSupport.h"

using namespace cli_test;

namespace {

// "ж" seventeen times: more than 16 code units, none of them in Windows-1252.
std::string Cyrillic(int Count) {
  // Each letter takes two bytes in UTF-8 but one UTF-16 code unit, so Count is the length in code
  // units and Cyrillic(17) has 34 bytes.
  std::string Text;
  for (int I = 0; I < Count; ++I) Text += "\xD0\xB6";
  return Text;
}

class PasswordRefusals : public testing::Test {
 protected:
  void SetUp() override {
    WriteFile(Folder / "plain.bin", PatternBytes(300));
    WriteFile(Folder / "old.bin", Old);
  }

  // Maps each name to its content, so that comparing two snapshots reveals created, deleted and
  // changed files. It reads every entry as a file, so the tests must not create subfolders in
  // Folder.
  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> Result;
    for (const std::string& Name : Folder.Names()) Result[Name] = ReadFile(Folder / Name);
    return Result;
  }

  // Always passes --force, so a refusal seen through this method comes from the password and not
  // from an existing output.
  TCliResult Run(const std::string& Command, const std::string& Password, const std::string& Input,
                 const std::string& Output) {
    WriteFile(Folder / "pw", Password);
    return RunCli({Command, "--force", "--password-file", Folder / "pw", Folder / Input, Folder / Output});
  }

  void ExpectRefused(const std::string& Command, const std::string& Password, const std::string& Message) {
    SCOPED_TRACE(Command + " with " + testing::PrintToString(Password));
    // Run writes the same file again. It has to be in place before the snapshot, or the password
    // file itself would count as a change.
    WriteFile(Folder / "pw", Password);
    const auto Before = Files();
    const TCliResult Result = Run(Command, Password, "plain.bin", "old.bin");
    EXPECT_EQ(Result.ExitCode, 1);
    EXPECT_NE(Result.Err.find(Message), std::string::npos) << Result.Err;
    EXPECT_EQ(Files(), Before);
  }

  TScratchFolder Folder;
  const std::string Old = "an older output";
};

TEST_F(PasswordRefusals, EncryptionRefusesWhatTheWindowRefuses) {
  // Blanks at the ends do not count: "  ab cd  " is 9 characters long but only 5 remain, and the
  // tabs leave none.
  for (const std::string Password : {"kurz5\n", "  ab cd  \n", "\t\t\t\t\t\t\n"})
    ExpectRefused("encrypt", Password, "fewer than 6 characters");
  ExpectRefused("encrypt", Cyrillic(17) + "\n", "Windows-1252");
}

TEST_F(PasswordRefusals, DecryptionAcceptsShortAndLossyPasswords) {
  for (const std::string& Password : {std::string("kurz5\n"), Cyrillic(17) + "\n"}) {
    SCOPED_TRACE(Password);
    // plain.bin was never encrypted, yet any 300 bytes can be decrypted. The output's .bin name
    // matters, as such names are exempt from the check for random-looking content.
    EXPECT_EQ(Run("decrypt", Password, "plain.bin", "out.bin").ExitCode, 0);
  }
}

TEST_F(PasswordRefusals, SixCharactersBetweenBlanksAreEnoughAndTheKeyKeepsTheBlanks) {
  ASSERT_EQ(Run("encrypt", " sechs6 \n", "plain.bin", "enc.bin").ExitCode, 0);
  ASSERT_EQ(Run("decrypt", " sechs6 \n", "enc.bin", "back.bin").ExitCode, 0);
  EXPECT_EQ(ReadFile(Folder / "back.bin"), ReadFile(Folder / "plain.bin"));
  // The trimmed password is a different key. The command still succeeds, so only the content
  // reveals the difference.
  ASSERT_EQ(Run("decrypt", "sechs6\n", "enc.bin", "trimmed.bin").ExitCode, 0);
  EXPECT_NE(ReadFile(Folder / "trimmed.bin"), ReadFile(Folder / "plain.bin"));
  // Sixteen characters outside Windows-1252 are the key's own bytes and lose nothing.
  EXPECT_EQ(Run("encrypt", Cyrillic(16) + "\n", "plain.bin", "enc16.bin").ExitCode, 0);
}

TEST_F(PasswordRefusals, APasswordFileMustBeUtf8BothWays) {
  for (const std::string Command : {"encrypt", "decrypt"}) {
    // The first password has a lone Latin-1 byte, the second breaks off in the middle of a
    // two-byte character.
    ExpectRefused(Command, "Kennw\xF6rter\n", "not valid UTF-8");
    ExpectRefused(Command, "\xEF\xBB\xBFKennwort\xC3\n", "not valid UTF-8");
  }
  // A byte order mark is no part of the password.
  ASSERT_EQ(Run("encrypt", "\xEF\xBB\xBFKennw\xC3\xB6rter\n", "plain.bin", "enc.bin").ExitCode, 0);
  ASSERT_EQ(Run("decrypt", "Kennw\xC3\xB6rter\r\n", "enc.bin", "back.bin").ExitCode, 0);
  EXPECT_EQ(ReadFile(Folder / "back.bin"), ReadFile(Folder / "plain.bin"));
}

TEST_F(PasswordRefusals, APasswordLineIsReadOnlyUpToABound) {
  ExpectRefused("encrypt", std::string(5000, 'x') + "\n", "no line end within its first 4096 bytes");
  // The skip ends the test here, after the check of the long line, which needs no device.
  if (NamesAreUtf16) GTEST_SKIP() << NoDevices;
  const auto Before = Files();
  // /dev/zero never delivers a line end, so without the bound this run would not finish.
  const TCliResult Endless =
      RunCli({"decrypt", "--force", "--password-file", "/dev/zero", Folder / "plain.bin", Folder / "old.bin"});
  EXPECT_EQ(Endless.ExitCode, 1);
  EXPECT_NE(Endless.Err.find("no line end"), std::string::npos) << Endless.Err;
  EXPECT_EQ(Files(), Before);
  // A pipe still works, as --password-file <(...) gives one.
  TCliOptions Piped;
  Piped.Stdin = "Kennwort\nrest";
  EXPECT_EQ(
      RunCli({"encrypt", "--password-file", "/dev/stdin", Folder / "plain.bin", Folder / "piped.bin"}, Piped).ExitCode,
      0);
}

}  // namespace
