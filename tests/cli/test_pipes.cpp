/*
 * Tests the tool with "-" in place of file names, so that data passes through standard input and
 * output, and with a pseudo terminal. Streams must carry the same bytes as files, which is checked
 * against the reference encryption for both commands. The remaining tests cover refusals, such as
 * input that is too short or an output that is the input itself, and the password prompt when
 * standard input is taken by the data.
 */
#include <gtest/gtest.h>

#include "CliTestSupport.h"
#include "support/ReferenceLayout.h"

using namespace cli_test;

namespace {

// The bytes of the file mode; the nonce is taken from the output, the rest must match.
std::string Expected(const std::string& Command, const std::string& Plain, const std::string& Output) {
  if (Command == "decrypt") return Plain;
  // An empty plaintext has an empty encryption, so there is no nonce to cut off; otherwise it is
  // the first 8 bytes.
  return reference::Encrypt(reference::Latin1PasswordKey("Kennwort"), Output.substr(0, Plain.empty() ? 0 : 8), Plain);
}

class PipeTest : public testing::Test {
 protected:
  void SetUp() override { WriteFile(Folder / "pw", "Kennwort\n"); }
  // What the command reads: the plaintext, or its reference encryption under a fixed nonce.
  static std::string InputOf(const std::string& Command, const std::string& Plain) {
    // Empty data is its own encrypted form, so it is passed on unchanged for both commands.
    return Command == "encrypt" || Plain.empty() ? Plain
                                                 : reference::Encrypt(reference::Latin1PasswordKey("Kennwort"),
                                                                      "\x10\x32\x54\x76\x98\xBA\xDC\xFE", Plain);
  }
  TScratchFolder Folder;
};

TEST_F(PipeTest, StandardInputAndOutputCarryTheBytesOfTheFileMode) {
  struct Mode {
    bool InputIsStream, OutputIsStream;
  };
  // At least one side is a stream in each mode; file to file is what these modes are measured
  // against.
  const Mode Modes[] = {{true, false}, {false, true}, {true, true}};
  // Across the tool's 1 MiB pieces, and the short-plaintext and stealing cases.
  const std::size_t Sizes[] = {0, 1, 15, 16, 17, 33, (1 << 20) + 21, 3 << 20};
  for (std::string Command : {"encrypt", "decrypt"}) {
    for (const Mode& M : Modes) {
      for (std::size_t Size : Sizes) {
        SCOPED_TRACE(Command + (M.InputIsStream ? " stdin" : " file") +
                     (M.OutputIsStream ? " to stdout, " : " to file, ") + std::to_string(Size) + " bytes");
        const std::string Plain = PatternBytes(Size);
        const std::string In = Folder / "in.bin", Out = Folder / "out.bin";
        TCliOptions Options;
        if (M.InputIsStream)
          Options.Stdin = InputOf(Command, Plain);
        else
          WriteFile(In, InputOf(Command, Plain));
        // The command runs without --force, so a leftover output would make it fail. The check
        // below that no file appears beside standard output also relies on this.
        fs::remove(Out);
        TCliResult Result = RunCli(
            {Command, "--password-file", Folder / "pw", M.InputIsStream ? "-" : In, M.OutputIsStream ? "-" : Out},
            Options);
        ASSERT_EQ(Result.ExitCode, 0) << Result.Err;
        EXPECT_EQ(Result.Err, "");
        const std::string Output = M.OutputIsStream ? Result.Out : ReadFile(Out);
        if (M.OutputIsStream) {
          EXPECT_FALSE(fs::exists(Out));
        }
        ASSERT_EQ(Output.size(), Command == "encrypt" && Size > 0 ? Size + 8 : Size);
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print up to 3 MiB of binary data on
        // a failure.
        EXPECT_TRUE(Output == Expected(Command, Plain, Output));
      }
    }
  }
}

TEST_F(PipeTest, AnEncryptedStreamOfOneToEightBytesIsRefusedAndWritesNothing) {
  // The smallest encrypted file with content has 9 bytes, 8 of nonce and 1 of data. Zero bytes are
  // valid too, as the encryption of nothing, so 1 and 8 are the ends of the refused range.
  for (std::size_t Size : {1, 8}) {
    for (const std::string& Output : {std::string("-"), Folder / "out.bin"}) {
      SCOPED_TRACE(std::to_string(Size) + " bytes to " + Output);
      TCliOptions Options;
      Options.Stdin = std::string(Size, 'x');
      TCliResult Result = RunCli({"decrypt", "--password-file", Folder / "pw", "-", Output}, Options);
      EXPECT_EQ(Result.ExitCode, 1);
      EXPECT_EQ(Result.Err, "sealwise-cli: error: standard input is too short to be an encrypted file\n");
      EXPECT_EQ(Result.Out, "");
      EXPECT_EQ(Folder.Names(), (std::set<std::string>{"pw"}));
    }
  }
}

TEST_F(PipeTest, StandardOutputMayNotBeTheInputFile) {
  const std::string Plain = Folder / "plain.txt";
  WriteFile(Plain, "the plaintext");
  struct Case {
    std::string Input;
    bool InputFromPlain;
  };
  // The input is the same file both times, once given by name and once opened as standard input,
  // so comparing names would not be enough to notice it.
  for (const Case& C : {Case{Plain, false}, Case{"-", true}}) {
    SCOPED_TRACE(C.Input);
    TCliOptions Options;
    Options.StdoutFile = Plain;  // as ">> plain.txt"
    if (C.InputFromPlain) Options.StdinFile = Plain;
    TCliResult Result = RunCli({"encrypt", "--password-file", Folder / "pw", C.Input, "-"}, Options);
    EXPECT_EQ(Result.ExitCode, 1);
    EXPECT_EQ(Result.Err, "sealwise-cli: error: standard output is the input file itself\n");
    EXPECT_EQ(ReadFile(Plain), "the plaintext");
  }
  TCliOptions FromPlain;
  FromPlain.StdinFile = Plain;
  // The reverse case, with the output given by name. --force rules out the refusal for an existing
  // output, so only the check for the same file can stop it.
  TCliResult Result = RunCli({"encrypt", "--force", "--password-file", Folder / "pw", "-", Plain}, FromPlain);
  EXPECT_EQ(Result.ExitCode, 1);
  EXPECT_NE(Result.Err.find("is the input file itself"), std::string::npos) << Result.Err;
  EXPECT_EQ(ReadFile(Plain), "the plaintext");
}

TEST_F(PipeTest, EncryptedDataIsNotWrittenToATerminalButPlaintextIs) {
  SKIP_WITHOUT_PSEUDO_TERMINALS();
  WriteFile(Folder / "plain.txt", "Klartext auf dem Bildschirm");
  TCliOnTerminal Encrypting({"encrypt", "--password-file", Folder / "pw", Folder / "plain.txt", "-"});
  TCliResult Refused = Encrypting.Finish();
  EXPECT_EQ(Refused.ExitCode, 1);
  // The terminal turns each newline into a carriage return and a newline, hence \r\n here. What
  // the tool shows on the terminal arrives in Err, and so does the plaintext further down.
  EXPECT_NE(Refused.Err.find("sealwise-cli: error: refusing to write encrypted data to a terminal\r\nhint: "),
            std::string::npos)
      << Refused.Err;

  ASSERT_EQ(RunCli({"encrypt", "--password-file", Folder / "pw", Folder / "plain.txt", Folder / "in.crypt"}).ExitCode,
            0);
  TCliOnTerminal Decrypting({"decrypt", "--password-file", Folder / "pw", Folder / "in.crypt", "-"});
  TCliResult Shown = Decrypting.Finish();
  EXPECT_EQ(Shown.ExitCode, 0) << Shown.Err;
  EXPECT_NE(Shown.Err.find("Klartext auf dem Bildschirm"), std::string::npos) << Shown.Err;
}

TEST_F(PipeTest, WithStandardInputAsInputThePasswordIsAskedOnTheTerminal) {
  SKIP_WITHOUT_PSEUDO_TERMINALS();
  const std::string Plain = PatternBytes(1000);
  WriteFile(Folder / "plain.bin", Plain);
  TCliOptions Options;
  // Standard input carries the plaintext, so the password has to come from the terminal instead.
  Options.StdinFile = Folder / "plain.bin";
  TCliOnTerminal Tool({"encrypt", "-", Folder / "out.crypt"}, Options);
  // Each answer is typed only once its prompt has appeared, which also tests the order of the
  // prompts. Encryption asks twice.
  ASSERT_TRUE(Tool.WaitFor("Password: "));
  Tool.Type("Kennwort\n");
  ASSERT_TRUE(Tool.WaitFor("Repeat password: "));
  Tool.Type("Kennwort\n");
  TCliResult Result = Tool.Finish();
  ASSERT_EQ(Result.ExitCode, 0) << Result.Err;
  const std::string Cipher = ReadFile(Folder / "out.crypt");
  ASSERT_EQ(Cipher.size(), Plain.size() + 8);
  // Were any typed or piped bytes mixed up, the key or the plaintext would differ from the
  // reference.
  EXPECT_TRUE(Cipher == Expected("encrypt", Plain, Cipher));
}

}  // namespace
