/*
 * Runs the command-line tool on files in a scratch folder and checks exit codes, messages and the
 * bytes left on disk. The fixture writes a password file, builds the argument list and starts the
 * tool, and the tests compare its output with that of the reference functions. No nonce is passed
 * to the tool, so the tests cut it from the first 8 bytes of the output and encrypt the same
 * plaintext with it. Further tests cover outputs that already exist, links, permissions and the
 * order of arguments.
 */
#include <gtest/gtest.h>

#include "CliTestSupport.h"
#include "support/FileLinks.h"
#include "support/ReferenceLayout.h"

using namespace cli_test;

namespace {

// The password "Grüße aus München!" as the tool reads it (UTF-8) and as the key sees it (Latin-1).
const std::string LongPasswordUtf8 =
    "Gr\xC3\xBC\xC3\x9F"
    "e aus M\xC3\xBCnchen!";
// The literal is split before the "e" because a hex escape takes in every hex digit that follows,
// so \xDFe would be one escape. The text has 18 bytes here and 21 in UTF-8, so both forms are
// longer than 16.
const std::string LongPasswordLatin1 =
    "Gr\xFC\xDF"
    "e aus M\xFCnchen!";

// GoogleTest builds a new fixture object, and with it a new Folder, for each test. Within one test
// the files stay, which is why the loops pass --force.
class FileCommandTest : public testing::Test {
 protected:
  // Adds no line ending; a test that needs one, or a byte order mark, puts it into Content. Each
  // call replaces the same password.txt, which then also shows up in Folder.Names().
  std::string PasswordFile(const std::string& Content) {
    std::string Name = Folder / "password.txt";
    WriteFile(Name, Content);
    return Name;
  }
  // Puts Extra between the password file and the two file names. Without --force in Extra, an
  // output that already exists ends the command with exit code 1.
  TCliResult Run(const std::string& Command, const std::string& Password, const std::string& In, const std::string& Out,
                 std::vector<std::string> Extra = {}) {
    std::vector<std::string> Args = {Command, "--password-file", PasswordFile(Password)};
    Args.insert(Args.end(), Extra.begin(), Extra.end());
    Args.push_back(In);
    Args.push_back(Out);
    return RunCli(Args);
  }
  TScratchFolder Folder;
};

TEST_F(FileCommandTest, EncryptionMatchesTheReferenceAndDecryptsBack) {
  struct Case {
    std::string PasswordUtf8, PasswordLatin1;
  };
  const Case Passwords[] = {{"Kennwort", "Kennwort"}, {LongPasswordUtf8, LongPasswordLatin1}};
  // The small sizes lie around multiples of 16, where the handling of the last bytes changes;
  // 70001 is a longer input with one byte over (4375 * 16 + 1).
  const std::size_t Sizes[] = {0, 1, 15, 16, 17, 31, 32, 33, 1000, 70001};
  const std::string In = Folder / "plain.bin", Out = Folder / "plain.crypt", Back = Folder / "back.bin";
  for (const Case& Password : Passwords) {
    for (std::size_t Size : Sizes) {
      SCOPED_TRACE(Password.PasswordLatin1 + ", " + std::to_string(Size) + " bytes");
      const std::string Plain = PatternBytes(Size);
      WriteFile(In, Plain);
      // From the second round on, Out still holds the previous result, which the tool replaces
      // only with --force.
      TCliResult Encrypted = Run("encrypt", Password.PasswordUtf8, In, Out, {"--force"});
      ASSERT_EQ(Encrypted.ExitCode, 0) << Encrypted.Err;
      EXPECT_EQ(Encrypted.Err, "");
      const std::string Cipher = ReadFile(Out);
      // An empty plaintext gives an empty file. Otherwise the 8 nonce bytes come on top, so 1000
      // bytes become 1008.
      ASSERT_EQ(Cipher.size(), Size == 0 ? 0 : Size + 8);
      // The nonce comes from the output under test, so this checks the key, the layout and the
      // encrypted bytes, but not how the nonce was chosen. For size 0 it is empty.
      EXPECT_EQ(Cipher, reference::Encrypt(reference::Latin1PasswordKey(Password.PasswordLatin1),
                                           Cipher.substr(0, Size ? 8 : 0), Plain));
      TCliResult Decrypted = Run("decrypt", Password.PasswordUtf8, Out, Back, {"--force"});
      ASSERT_EQ(Decrypted.ExitCode, 0) << Decrypted.Err;
      EXPECT_EQ(ReadFile(Back), Plain);
    }
  }
}

TEST_F(FileCommandTest, DecryptsFilesOfTheReference) {
  // Eight bytes, none of them zero: a string built from a plain literal would end at the first
  // zero byte.
  const std::string Nonce = "\x01\x23\x45\x67\x89\xAB\xCD\xEF";
  // One size below 16, one that is a multiple of it (3 * 16), and one with 2 bytes over.
  for (std::size_t Size : {10, 48, 50}) {
    SCOPED_TRACE(std::to_string(Size) + " bytes");
    const std::string Plain = PatternBytes(Size);
    WriteFile(Folder / "in.crypt", reference::Encrypt(reference::Latin1PasswordKey("Kennwort"), Nonce, Plain));
    TCliResult Result = Run("decrypt", "Kennwort", Folder / "in.crypt", Folder / "out.bin", {"--force"});
    ASSERT_EQ(Result.ExitCode, 0) << Result.Err;
    EXPECT_EQ(ReadFile(Folder / "out.bin"), Plain);
  }
}

TEST_F(FileCommandTest, PasswordIsTheFirstLineWithoutLineEndingOrByteOrderMark) {
  const std::string Plain = PatternBytes(40);
  WriteFile(Folder / "plain.bin", Plain);
  // Each content must lead to the same key as the bare word, so a carriage return, a byte order
  // mark or a second line that got into the password would show up as different bytes.
  for (std::string Content :
       {"Kennwort\r\n", "Kennwort\n", "Kennwort\r\nzweite Zeile\n", "Kennwort", "\xEF\xBB\xBFKennwort\r\n"}) {
    SCOPED_TRACE(testing::PrintToString(Content));
    TCliResult Result = Run("encrypt", Content, Folder / "plain.bin", Folder / "out.crypt", {"--force"});
    ASSERT_EQ(Result.ExitCode, 0) << Result.Err;
    const std::string Cipher = ReadFile(Folder / "out.crypt");
    EXPECT_EQ(Cipher, reference::Encrypt(reference::Latin1PasswordKey("Kennwort"), Cipher.substr(0, 8), Plain));
  }
}

TEST_F(FileCommandTest, ForceReplacesALongerOutputKeepingItsPermissionsAndLeavesNoTemporaryFile) {
  WriteFile(Folder / "plain.bin", "short plaintext");
  WriteFile(Folder / "out.crypt", PatternBytes(5000));
  const fs::perms Mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
  // Mode 0640 is set by hand so that it differs from what a newly created file would usually get;
  // otherwise a lost mode could go unnoticed.
  if (!NamesAreUtf16) fs::permissions(Folder / "out.crypt", Mode);
  // Bare names, relative to the working folder.
  TCliOptions InFolder;
  InFolder.WorkingFolder = Folder.Path();
  WriteFile(Folder / "pw", "Kennwort\n");
  TCliResult Result = RunCli({"encrypt", "--force", "--password-file", "pw", "plain.bin", "out.crypt"}, InFolder);
  ASSERT_EQ(Result.ExitCode, 0) << Result.Err;
  // 15 bytes of plaintext and 8 of nonce make 23. The old output had 5000, so a file that was
  // overwritten but not cut off would fail here.
  EXPECT_EQ(ReadFile(Folder / "out.crypt").size(), 15u + 8u);
  if (!NamesAreUtf16) {
    EXPECT_EQ(fs::status(Folder / "out.crypt").permissions() & fs::perms::all, Mode) << NoPosixModes;
  }
  // The whole folder is compared, so a temporary file left under whatever name fails the test.
  EXPECT_EQ(Folder.Names(), (std::set<std::string>{"plain.bin", "out.crypt", "pw"}));
}

// A link at the output's name is followed, as cp does: the file it leads to is replaced and the
// link stays; a link that leads to no file is refused.
TEST_F(FileCommandTest, ALinkAtTheOutputsNameIsFollowedToTheFileItLeadsTo) {
  const std::string Plain = PatternBytes(20);
  WriteFile(Folder / "plain.bin", Plain);
  fs::create_directory(Folder / "sub");
  WriteFile(Folder / "sub/target.crypt", "an older output");
  if (!filelinks::MakeLink("sub/target.crypt", Folder / "out.crypt")) GTEST_SKIP() << filelinks::NoLinks;
  // Without --force the message has to name the file the link leads to as well as the link, as
  // that file is the one at stake.
  TCliResult Asked = Run("encrypt", "Kennwort", Folder / "plain.bin", Folder / "out.crypt");
  EXPECT_EQ(Asked.ExitCode, 1);
  EXPECT_NE(Asked.Err.find("output file '" + Folder / "sub/target.crypt" + "' (where the link '" +
                           Folder / "out.crypt" + "' leads) already exists"),
            std::string::npos)
      << Asked.Err;
  TCliResult Result = Run("encrypt", "Kennwort", Folder / "plain.bin", Folder / "out.crypt", {"--force"});
  ASSERT_EQ(Result.ExitCode, 0) << Result.Err;
  // read_symlink returns the stored text, so this also shows that the relative target was not
  // rewritten.
  EXPECT_EQ(fs::read_symlink(Folder / "out.crypt"), "sub/target.crypt");
  const std::string Cipher = ReadFile(Folder / "sub/target.crypt");
  EXPECT_EQ(Cipher, reference::Encrypt(reference::Latin1PasswordKey("Kennwort"), Cipher.substr(0, 8), Plain));
  EXPECT_EQ(Folder.Names(), (std::set<std::string>{"plain.bin", "password.txt", "sub", "out.crypt"}));

  // Here even --force does not help: the tool must neither replace the link nor create the file it
  // points to.
  fs::create_symlink(Folder / "missing.crypt", Folder / "dangling.crypt");
  TCliResult Dangling = Run("encrypt", "Kennwort", Folder / "plain.bin", Folder / "dangling.crypt", {"--force"});
  EXPECT_EQ(Dangling.ExitCode, 1);
  EXPECT_NE(Dangling.Err.find("output '" + Folder / "dangling.crypt" + "' is a link to '" + Folder / "missing.crypt" +
                              "', which does not exist\nhint: "),
            std::string::npos)
      << Dangling.Err;
  EXPECT_FALSE(fs::exists(Folder / "missing.crypt"));
}

// As a user other than root, who may not read or write everything: an output that its owner may
// write but not read is replaced and keeps its mode; a folder without write access is named.
TEST_F(FileCommandTest, AWriteOnlyOutputIsReplacedAndAFolderWithoutWriteAccessIsNamed) {
#ifdef _WIN32
  GTEST_SKIP() << "POSIX modes and a second user; Windows keeps access lists";
#else
  const std::string Plain = PatternBytes(40);
  WriteFile(Folder / "plain.bin", Plain);
  WriteFile(Folder / "wo.crypt", "an older output");
  fs::create_directory(Folder / "closed");
  // Giving files away needs root's rights. The folder itself changes hands too, so that the other
  // user can create files in it, while "closed" keeps its owner and so stays shut to that user.
  for (const fs::path& Owned : {Folder.Path(), fs::path(Folder / "wo.crypt")})
    ASSERT_EQ(::chown(Owned.c_str(), as_other_user::OtherUser, as_other_user::OtherUser), 0);
  fs::permissions(Folder / "wo.crypt", fs::perms::owner_write);
  TCliOptions AsOther;
  AsOther.AsOtherUser = true;
  const std::string Password = PasswordFile("Kennwort\n");
  TCliResult Replaced =
      RunCli({"encrypt", "--force", "--password-file", Password, Folder / "plain.bin", Folder / "wo.crypt"}, AsOther);
  ASSERT_EQ(Replaced.ExitCode, 0) << Replaced.Err;
  const std::string Cipher = ReadFile(Folder / "wo.crypt");
  EXPECT_EQ(Cipher, reference::Encrypt(reference::Latin1PasswordKey("Kennwort"), Cipher.substr(0, 8), Plain));
  EXPECT_EQ(fs::status(Folder / "wo.crypt").permissions() & fs::perms::all, fs::perms::owner_write);
  // The output does not exist yet, so --force is not needed and the folder is the only obstacle.
  TCliResult Closed =
      RunCli({"encrypt", "--password-file", Password, Folder / "plain.bin", Folder / "closed/new.crypt"}, AsOther);
  EXPECT_EQ(Closed.ExitCode, 1);
  EXPECT_EQ(Closed.Err, "sealwise-cli: error: cannot write into folder '" + Folder / "closed" +
                            "' of the output file: Permission denied\n"
                            "hint: name an output file in a folder that you can write to\n");
  EXPECT_TRUE(fs::is_empty(Folder / "closed"));
#endif
}

TEST_F(FileCommandTest, OptionsMayFollowTheFileNames) {
  WriteFile(Folder / "plain.bin", PatternBytes(20));
  // The password file is given in the form with an equals sign and after both names; 20 bytes of
  // plaintext then give 28.
  TCliResult Result =
      RunCli({"encrypt", Folder / "plain.bin", Folder / "out.crypt", "--password-file=" + PasswordFile("Kennwort")});
  ASSERT_EQ(Result.ExitCode, 0) << Result.Err;
  EXPECT_EQ(ReadFile(Folder / "out.crypt").size(), 28u);
}

}  // namespace
