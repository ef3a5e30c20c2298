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
const std::string LongPasswordLatin1 =
    "Gr\xFC\xDF"
    "e aus M\xFCnchen!";

class FileCommandTest : public testing::Test {
 protected:
  std::string PasswordFile(const std::string& Content) {
    std::string Name = Folder / "password.txt";
    WriteFile(Name, Content);
    return Name;
  }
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
  const std::size_t Sizes[] = {0, 1, 15, 16, 17, 31, 32, 33, 1000, 70001};
  const std::string In = Folder / "plain.bin", Out = Folder / "plain.crypt", Back = Folder / "back.bin";
  for (const Case& Password : Passwords) {
    for (std::size_t Size : Sizes) {
      SCOPED_TRACE(Password.PasswordLatin1 + ", " + std::to_string(Size) + " bytes");
      const std::string Plain = PatternBytes(Size);
      WriteFile(In, Plain);
      TCliResult Encrypted = Run("encrypt", Password.PasswordUtf8, In, Out, {"--force"});
      ASSERT_EQ(Encrypted.ExitCode, 0) << Encrypted.Err;
      EXPECT_EQ(Encrypted.Err, "");
      const std::string Cipher = ReadFile(Out);
      ASSERT_EQ(Cipher.size(), Size == 0 ? 0 : Size + 8);
      EXPECT_EQ(Cipher, reference::Encrypt(reference::Latin1PasswordKey(Password.PasswordLatin1),
                                           Cipher.substr(0, Size ? 8 : 0), Plain));
      TCliResult Decrypted = Run("decrypt", Password.PasswordUtf8, Out, Back, {"--force"});
      ASSERT_EQ(Decrypted.ExitCode, 0) << Decrypted.Err;
      EXPECT_EQ(ReadFile(Back), Plain);
    }
  }
}

TEST_F(FileCommandTest, DecryptsFilesOfTheReference) {
  const std::string Nonce = "\x01\x23\x45\x67\x89\xAB\xCD\xEF";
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
  if (!NamesAreUtf16) fs::permissions(Folder / "out.crypt", Mode);
  // Bare names, relative to the working folder.
  TCliOptions InFolder;
  InFolder.WorkingFolder = Folder.Path();
  WriteFile(Folder / "pw", "Kennwort\n");
  TCliResult Result = RunCli({"encrypt", "--force", "--password-file", "pw", "plain.bin", "out.crypt"}, InFolder);
  ASSERT_EQ(Result.ExitCode, 0) << Result.Err;
  EXPECT_EQ(ReadFile(Folder / "out.crypt").size(), 15u + 8u);
  if (!NamesAreUtf16) {
    EXPECT_EQ(fs::status(Folder / "out.crypt").permissions() & fs::perms::all, Mode);
  }
  EXPECT_EQ(Folder.Names(), (std::set<std::string>{"plain.bin", "out.crypt", "pw"}));
}

TEST_F(FileCommandTest, ForceReplacesALinkNotTheFileItPointsTo) {
  WriteFile(Folder / "plain.bin", PatternBytes(20));
  WriteFile(Folder / "other.txt", "someone else's file");
  if (!filelinks::MakeLink(Folder / "other.txt", Folder / "out.crypt")) GTEST_SKIP() << filelinks::NoLinks;
  TCliResult Result = Run("encrypt", "Kennwort", Folder / "plain.bin", Folder / "out.crypt", {"--force"});
  ASSERT_EQ(Result.ExitCode, 0) << Result.Err;
  EXPECT_FALSE(filelinks::IsLink(Folder / "out.crypt"));
  EXPECT_EQ(ReadFile(Folder / "out.crypt").size(), 28u);
  EXPECT_EQ(ReadFile(Folder / "other.txt"), "someone else's file");
}

TEST_F(FileCommandTest, OptionsMayFollowTheFileNames) {
  WriteFile(Folder / "plain.bin", PatternBytes(20));
  TCliResult Result =
      RunCli({"encrypt", Folder / "plain.bin", Folder / "out.crypt", "--password-file=" + PasswordFile("Kennwort")});
  ASSERT_EQ(Result.ExitCode, 0) << Result.Err;
  EXPECT_EQ(ReadFile(Folder / "out.crypt").size(), 28u);
}

}  // namespace
