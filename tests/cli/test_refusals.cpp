/*
 * Runs the command line tool with arguments it has to turn down and checks for exit code 1, a
 * message that names the problem, empty standard output and an unchanged folder. The fixture fills
 * a scratch folder with an input, an older output, password files and further names of the input;
 * ExpectRefused compares a snapshot taken before the run with one taken after it. A test that
 * needs more files creates them before it calls ExpectRefused, so that they are in both snapshots.
 * As a refused run leaves no trace, one test can send many commands through the same folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>

#include "CliTestSupport.h"
#include "support/FileLinks.h"

using namespace cli_test;

namespace {

// Every name in the folder (links not followed) with its content or link target.
std::map<std::string, std::string> Snapshot(const TScratchFolder& Folder) {
  // Keyed by the relative name, so two snapshots compare equal whatever order the directory is
  // walked in.
  std::map<std::string, std::string> Result;
  for (const auto& Entry : fs::recursive_directory_iterator(Folder.Path())) {
    std::string Name = fs::relative(Entry.path(), Folder.Path()).string();
    // The link test has to come first, because is_regular_file follows links: a link replaced by a
    // copy of its target would otherwise go unnoticed. Whatever is neither link nor regular file
    // gets the last branch and is never opened, which matters for a named pipe, where a read would
    // wait for a writer.
    if (Entry.is_symlink())
      Result[Name] = "-> " + fs::read_symlink(Entry.path()).string();
    else if (Entry.is_regular_file())
      Result[Name] = ReadFile(Entry.path().string());
    else
      Result[Name] = "<folder>";
  }
  return Result;
}

class RefusalTest : public testing::Test {
 protected:
  void SetUp() override {
    WriteFile(Folder / "plain.txt", "the plaintext");
    WriteFile(Folder / "old.out", "an older output");
    // The line end is not part of the password. The two files that follow have an empty first
    // line, and the tests expect both to count as an empty password, even though the second one
    // has text on its next line.
    WriteFile(Folder / "pw", "Kennwort\n");
    WriteFile(Folder / "empty-pw", "");
    WriteFile(Folder / "blank-line-pw", "\r\nKennwort\r\n");
    fs::create_directory(Folder / "sub");
    // plain.txt has to exist by now, since the hard link below needs its target. Afterwards
    // link.txt and hard.txt are two more names of the same file, one found by following a link,
    // the other indistinguishable from the original name.
    HasLink = filelinks::MakeLink(Folder / "plain.txt", Folder / "link.txt");
    fs::create_hard_link(Folder / "plain.txt", Folder / "hard.txt");
  }

  // The tool exits with 1, names the problem, and nothing in the folder changes.
  void ExpectRefused(std::vector<std::string> Args, const std::string& Message, const TCliOptions& Options = {}) {
    SCOPED_TRACE(testing::PrintToString(Args));
    // Taken inside the helper, directly before the run, so files written by the calling test count
    // as the starting state.
    const auto Before = Snapshot(Folder);
    TCliResult Result = RunCli(Args, Options);
    EXPECT_EQ(Result.ExitCode, 1);
    // Message may be any part of the error output; a caller that wants to pin the hint or the line
    // end includes it in the text.
    EXPECT_NE(Result.Err.find(Message), std::string::npos) << Result.Err;
    EXPECT_EQ(Result.Out, "");
    // Besides changed contents this finds an output created too early, a temporary file left
    // behind and a link that was replaced.
    EXPECT_EQ(Snapshot(Folder), Before);
  }

  TScratchFolder Folder;
  bool HasLink = false;  // not where links cannot be made (filelinks::NoLinks)
};

TEST_F(RefusalTest, InputMustBeAnExistingFile) {
  for (std::string Command : {"encrypt", "decrypt"}) {
    ExpectRefused({Command, "--password-file", Folder / "pw", Folder / "missing.txt", Folder / "new.out"},
                  "input file '" + Folder / "missing.txt" + "' does not exist");
    // This name exists but is a folder, so it needs a message other than "does not exist".
    ExpectRefused({Command, "--password-file", Folder / "pw", Folder / "sub", Folder / "new.out"}, "is not a file");
  }
}

TEST_F(RefusalTest, EncryptedInputMustHoldMoreThanTheNonce) {
  // Eight bytes is the upper edge: an input of exactly that size is still too short, so a
  // comparison that is off by one fails here.
  for (std::size_t Size : {1, 8}) {
    WriteFile(Folder / "short.crypt", std::string(Size, 'x'));
    ExpectRefused({"decrypt", "--password-file", Folder / "pw", Folder / "short.crypt", Folder / "new.out"},
                  "input file '" + Folder / "short.crypt" + "' is too short");
  }
}

TEST_F(RefusalTest, ExistingOutputNeedsForce) {
  // plain.txt holds 13 bytes, more than the eight refused as too short, so decrypt too gets as far
  // as the complaint about the output.
  for (std::string Command : {"encrypt", "decrypt"})
    ExpectRefused({Command, "--password-file", Folder / "pw", Folder / "plain.txt", Folder / "old.out"},
                  "output file '" + Folder / "old.out" + "' already exists\nhint: use --force to replace it\n");
}

TEST_F(RefusalTest, OutputMayNotBeTheInputUnderAnyName) {
  // The second and third spelling differ from the input only as text, and "sub" must exist for the
  // second to resolve. For hard.txt no clean-up of the path helps; the tool has to compare the
  // files themselves.
  std::vector<std::string> Spellings = {Folder / "plain.txt", Folder / "sub/../plain.txt", Folder / "./plain.txt",
                                        Folder / "hard.txt"};
  if (HasLink) Spellings.push_back(Folder / "link.txt");
  // With --force the mere existence of the output is no obstacle, so the refusal can only come
  // from recognising the input.
  for (std::string Command : {"encrypt", "decrypt"})
    for (const std::string& Output : Spellings)
      ExpectRefused({Command, "--force", "--password-file", Folder / "pw", Folder / "plain.txt", Output},
                    "is the input file itself");
}

TEST_F(RefusalTest, OutputMustBeAFileInAnExistingFolder) {
  ExpectRefused({"encrypt", "--force", "--password-file", Folder / "pw", Folder / "plain.txt", Folder / "sub"},
                "exists and is not a file but a folder");
#ifndef _WIN32  // named pipes of the file system are POSIX's
  // Opening a pipe for writing waits until somebody reads from it. The tool therefore has to look
  // at the kind of the output before it opens it, or this test would hang.
  ASSERT_EQ(::mkfifo((Folder / "fifo").c_str(), 0600), 0);
  for (std::string Command : {"encrypt", "decrypt"})
    ExpectRefused({Command, "--force", "--password-file", Folder / "pw", Folder / "plain.txt", Folder / "fifo"},
                  "output '" + Folder / "fifo" +
                      "' exists and is not a file but a named pipe (FIFO)\nhint: to write into the pipe, name '-' "
                      "as the output and redirect standard output to it\n");
#endif
  // The message names the missing folder, not the output file inside it.
  ExpectRefused({"encrypt", "--password-file", Folder / "pw", Folder / "plain.txt", Folder / "nowhere/new.out"},
                "folder '" + Folder / "nowhere" + "' of the output file does not exist");
}

// Names the tool could not keep as they are are refused before anything is read or written.
// Where names are UTF-16 (Windows) the command line is too, and no name can be invalid UTF-8.
TEST_F(RefusalTest, NamesThatAreNotUtf8OrTooLong) {
  // The file really exists, so the refusal has to be about its name and not about a missing input.
  if (!NamesAreUtf16) WriteFile(Folder / "plain\xFF.txt", "latin-1 name");
  const std::string Long(300, 'n');
  std::string DeepPath;  // every part short, the whole beyond what a path may hold
  // 25 parts of 201 characters and the 7 of "new.out" make 5032, above the 4096 that Linux allows
  // for a path, while each part stays below the usual limit of 255 for a single name.
  for (int Part = 0; Part < 25; ++Part) DeepPath += std::string(200, 'd') + "/";
  DeepPath += "new.out";
  struct TCase {
    std::string Input, Output, PasswordFile, Message;
  };
  std::vector<TCase> Cases = {
      {Folder / "plain.txt", Folder / Long, Folder / "pw", "file name '" + Folder / Long + "' is too long"},
      {Folder / Long, Folder / "new.out", Folder / "pw", "file name '" + Folder / Long + "' is too long"},
      {Folder / "plain.txt", Folder / DeepPath, Folder / "pw", "' is too long"},
  };
  // The byte FF occurs nowhere in UTF-8, E4 needs continuation bytes but is followed by a dot, and
  // C3 needs one more byte but ends the name. The last two names do not exist on disk, so the
  // check of the name has to come before the attempt to open the file.
  if (!NamesAreUtf16) {
    Cases.push_back({Folder / "plain\xFF.txt", Folder / "new.out", Folder / "pw", "' is not valid UTF-8"});
    Cases.push_back({Folder / "plain.txt", Folder / "new\xE4.out", Folder / "pw", "' is not valid UTF-8"});
    Cases.push_back({Folder / "plain.txt", Folder / "new.out", Folder / "pw\xC3", "' is not valid UTF-8"});
  }
  for (std::string Command : {"encrypt", "decrypt"}) {
    for (const auto& Case : Cases) {
      ExpectRefused({Command, "--password-file", Case.PasswordFile, Case.Input, Case.Output}, Case.Message);
    }
  }
}

TEST_F(RefusalTest, PasswordMustNotBeEmpty) {
  for (std::string Command : {"encrypt", "decrypt"}) {
    for (std::string File : {"empty-pw", "blank-line-pw"})
      ExpectRefused({Command, "--password-file", Folder / File, Folder / "plain.txt", Folder / "new.out"},
                    "the password in '" + Folder / File + "' is empty");
    // A missing file and a folder get the same message. On POSIX a folder can be opened for
    // reading and fails only at the read, so the second case covers that later failure.
    ExpectRefused({Command, "--password-file", Folder / "no-such-pw", Folder / "plain.txt", Folder / "new.out"},
                  "cannot read password file '" + Folder / "no-such-pw" + "'");
    ExpectRefused({Command, "--password-file", Folder / "sub", Folder / "plain.txt", Folder / "new.out"},
                  "cannot read password file '" + Folder / "sub" + "'");
  }
}

// The password file is the input, by what it is, not by its name; a password from standard input
// beside an input file stays possible.
TEST_F(RefusalTest, ThePasswordFileMayNotBeTheInput) {
#ifdef _WIN32
  // Windows has no /dev/stdin and wine makes no links: the input file named as the password file.
  for (std::string Command : {"encrypt", "decrypt"})
    ExpectRefused({Command, "--password-file", Folder / "plain.txt", Folder / "plain.txt", Folder / "new.out"},
                  "password file '" + Folder / "plain.txt" + "' is input file '" + Folder / "plain.txt" + "' itself");
#else
  // Password and data would have to come from one stream here, as "-" makes standard input the
  // input as well.
  TCliOptions Piped;
  Piped.Stdin = "Kennwort\nthe data";
  // Standard input is opened on plain.txt itself, so /dev/fd/0 leads to the input file although
  // the names have nothing in common.
  TCliOptions FromPlain;
  FromPlain.StdinFile = Folder / "plain.txt";
  for (std::string Command : {"encrypt", "decrypt"}) {
    ExpectRefused({Command, "--password-file", "/dev/stdin", "-", Folder / "new.out"},
                  "password file '/dev/stdin' is standard input itself", Piped);
    ExpectRefused({Command, "--password-file", Folder / "link.txt", Folder / "hard.txt", Folder / "new.out"},
                  "password file '" + Folder / "link.txt" + "' is input file '" + Folder / "hard.txt" + "' itself");
    ExpectRefused({Command, "--password-file", "/dev/fd/0", Folder / "plain.txt", Folder / "new.out"},
                  "password file '/dev/fd/0' is input file '" + Folder / "plain.txt" + "' itself", FromPlain);
  }
  // The counterpart that must succeed. It comes last because it creates new.out, which the
  // refusals above need to be absent.
  TCliOptions PasswordOnly;
  PasswordOnly.Stdin = "Kennwort\n";
  TCliResult Beside =
      RunCli({"encrypt", "--password-file", "/dev/stdin", Folder / "plain.txt", Folder / "new.out"}, PasswordOnly);
  EXPECT_EQ(Beside.ExitCode, 0) << Beside.Err;
#endif
}

// The folder that keeps the claims of new names, made by another user: no claim is granted.
TEST_F(RefusalTest, ANewOutputNeedsAClaimFolderOfTheUsersOwn) {
#ifdef _WIN32
  GTEST_SKIP() << "POSIX: $XDG_RUNTIME_DIR and another user's folder; the Windows claim folder is tested in "
                  "platform_test_name_claim";
#else
  const std::string Claims = Folder / ("runtime/sealwise-claims-" + std::to_string(::getuid()));
  fs::create_directories(Claims);
  // Both folders are open to their owner alone, so that the owner changed below is the only thing
  // wrong with the claim folder. Giving a folder to another user takes root's privilege on Linux;
  // without it the ASSERT ends the test.
  fs::permissions(Folder / "runtime", fs::perms::owner_all);
  fs::permissions(Claims, fs::perms::owner_all);
  ASSERT_EQ(::chown(Claims.c_str(), 65534, 65534), 0);
  ::setenv("XDG_RUNTIME_DIR", (Folder / "runtime").c_str(), 1);
  // The variable is set in the test process itself and removed after the loop. ExpectRefused uses
  // only EXPECT checks, so the removal is reached even if a case fails.
  for (std::string Command : {"encrypt", "decrypt"})
    ExpectRefused({Command, "--password-file", Folder / "pw", Folder / "plain.txt", Folder / "new.out"},
                  "folder '" + Claims + "', which holds such claims, is another user's, a link, open to others");
  ::unsetenv("XDG_RUNTIME_DIR");
#endif
}

TEST_F(RefusalTest, WithoutPasswordFileAndWithoutTerminal) {
  // With no password file the tool would have to ask; without a terminal it must give up with an
  // error instead of waiting.
  ExpectRefused({"encrypt", Folder / "plain.txt", Folder / "new.out"}, "no terminal");
}

}  // namespace
