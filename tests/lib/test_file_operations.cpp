/*
 * Runs EncryptFile and DecryptFile on real files and checks three things: the bytes written, the
 * dialogs shown and what remains in the folder. Answers to dialogs are queued before the call, and
 * an empty queue stands for an operation that must ask nothing. libgcrypt serves as a second
 * implementation of the cipher, so that an error made equally in both directions is noticed.
 * Runners installed with SetLongWorkRunner step in at the first progress report to cancel, to take
 * the output's name or to change the input.
 */
#include <gcrypt.h>
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "cipher/stream/StreamError.h"
#include "lib/CryptoConsts.h"
#include "lib/FileOperations.h"
#include "lib/LongWorkRunner.h"
#include "lib/MessageFormat.h"
#include "platform/ReplacementFile.h"
#include "platform/Utf16.h"
#include "support/FileBytes.h"
#ifndef _WIN32
#include "support/AsOtherUser.h"
#include "support/PrivateTmpfs.h"
#include "support/ProcessFiles.h"
#endif
#include "support/ScriptedMessageDialogService.h"

namespace {

namespace fs = std::filesystem;
using TBytes = std::vector<std::uint8_t>;

using filebytes::ReadBytes;
using filebytes::WriteBytes;

// Repeatable test data. Without I >> 8 the bytes would repeat every 256 positions and swapped
// blocks could go unnoticed: with Seed 1, byte 0 is 1, while byte 256 is 1 + 1792 + 1 = 1794, cut
// to 2.
TBytes Pattern(std::size_t Size, std::uint8_t Seed = 1) {
  TBytes Bytes(Size);
  for (std::size_t I = 0; I < Size; ++I) Bytes[I] = static_cast<std::uint8_t>(Seed + I * 7 + (I >> 8));
  return Bytes;
}

// Twofish-128 in CBC mode by libgcrypt: the independent reference for block-aligned bodies.
TBytes ReferenceTwofishCbc(bool Encrypt, const std::u16string& Password, const TBytes& Nonce, const TBytes& Data) {
  // Eight UTF-16 units of two bytes make the 16-byte key. EXPECT is used because an ASSERT cannot
  // leave a function that returns a value.
  EXPECT_EQ(Password.size(), 8u) << "the reference takes a 16-byte key";
  // libgcrypt requires this call before its other functions, as it initializes the library.
  gcry_check_version(nullptr);
  gcry_cipher_hd_t Handle = nullptr;
  EXPECT_EQ(gcry_cipher_open(&Handle, GCRY_CIPHER_TWOFISH128, GCRY_CIPHER_MODE_CBC, 0), 0u);
  TBytes Key;
  // Each unit goes in with its low byte first: 'K' (0x4B) becomes 4B 00.
  for (char16_t Unit : Password) {
    Key.push_back(static_cast<std::uint8_t>(Unit & 0xFF));
    Key.push_back(static_cast<std::uint8_t>(Unit >> 8));
  }
  TBytes Iv = Nonce;
  // The 8-byte nonce fills the first half of the 16-byte initialization vector, and zeros fill the
  // rest.
  Iv.resize(16, 0);
  gcry_cipher_setkey(Handle, Key.data(), Key.size());
  gcry_cipher_setiv(Handle, Iv.data(), Iv.size());
  // CBC without padding keeps the length, so Data must be a multiple of 16 bytes. The callers pass
  // 64 or 48.
  TBytes Out(Data.size());
  const auto Error = Encrypt ? gcry_cipher_encrypt(Handle, Out.data(), Out.size(), Data.data(), Data.size())
                             : gcry_cipher_decrypt(Handle, Out.data(), Out.size(), Data.data(), Data.size());
  EXPECT_EQ(Error, 0u);
  gcry_cipher_close(Handle);
  return Out;
}

// Runs the work inline and answers "cancel" at the first progress report.
class CancellingRunner : public ILongWorkRunner {
 public:
  void Run(int64_t Total, const std::function<void(const TWorkProgress&)>& Work) override {
    Totals.push_back(Total);
    // Returning false asks the work to stop. Reports counts how often it still calls, which shows
    // whether it stops at the first refusal.
    Work([this](int64_t) {
      ++Reports;
      return false;
    });
  }
  std::vector<int64_t> Totals;
  int Reports = 0;
};

// Runs the work inline; at the first progress report another program writes a file under the
// output's name.
class InterferingRunner : public ILongWorkRunner {
 public:
  explicit InterferingRunner(fs::path Output) : FOutput(std::move(Output)) {}
  void Run(int64_t, const std::function<void(const TWorkProgress&)>& Work) override {
    Work([this](int64_t) {
      // The check keeps this from overwriting a file that already bears the name. Returning true
      // lets the operation go on and discover the newcomer by itself.
      if (!fs::exists(FOutput)) WriteBytes(FOutput, {1, 2, 3});
      return true;
    });
  }

 private:
  fs::path FOutput;
};

// Runs the work inline; at the first progress report the input grows.
class GrowingInputRunner : public ILongWorkRunner {
 public:
  explicit GrowingInputRunner(fs::path Input) : FInput(std::move(Input)) {}
  void Run(int64_t, const std::function<void(const TWorkProgress&)>& Work) override {
    bool Grown = false;
    // Grown may be captured by reference because Work runs inline and is finished before Run
    // returns.
    Work([this, &Grown](int64_t) {
      // std::exchange yields the old value, so only the first report appends. The temporary stream
      // closes at the end of the statement, which puts the bytes into the file before the work
      // continues.
      if (!std::exchange(Grown, true)) std::ofstream(FInput, std::ios::binary | std::ios::app) << "more";
      return true;
    });
  }

 private:
  fs::path FInput;
};

class FileOperations : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time apart. A folder left over
    // under the same id is removed first, since several tests count the entries.
    Dir = fs::temp_directory_path() / ("sealwise_fileops_" + std::to_string(::getpid()));
    fs::remove_all(Dir);
    // "sub" is part of every later count of entries in Dir.
    fs::create_directories(Dir / "sub");
  }
  void TearDown() override {
    // The runner is set for the whole process; without the reset, the next test would run with
    // this one's cancelling or interfering runner.
    SetLongWorkRunner(nullptr);
    fs::remove_all(Dir);
  }
  std::u16string Name(const std::string& Leaf) const { return platform::FromPath(Dir / Leaf); }
  fs::path Path(const std::string& Leaf) const { return Dir / Leaf; }
  // The full text expected in the replacement question for a plain file; the link test builds a
  // longer one with an extra line.
  static std::u16string Replace(const std::u16string& FileName) {
    return FormatMessage(SFileAlreadyExists, {FileName}) + u"\r\n\r\n" + std::u16string(SReplaceFileInTarget);
  }

  fs::path Dir;
  // Exactly eight units long, as ReferenceTwofishCbc demands.
  const std::u16string Password = u"Kennwort";
};

TEST_F(FileOperations, EncryptWritesNonceAndTwofishCbcBodyWithoutAnyDialog) {
  const TBytes Plain = Pattern(64);
  WriteBytes(Path("plain.bin"), Plain);
  ScopedScriptedDialogs Dialogs;
  ASSERT_TRUE(EncryptFile(Name("plain.bin"), Name("out.bin"), Password));
  EXPECT_TRUE(Dialogs->Shown().empty());
  const TBytes Cipher = ReadBytes(Path("out.bin"));
  // The file is the 8-byte nonce followed by the body: 64 bytes of input give 72.
  ASSERT_EQ(Cipher.size(), 8 + Plain.size());
  const TBytes Nonce(Cipher.begin(), Cipher.begin() + 8);
  // The nonce differs from run to run, so no fixed ciphertext can be compared. It is read from the
  // file and the reference decrypts the body with it.
  EXPECT_EQ(ReferenceTwofishCbc(false, Password, Nonce, TBytes(Cipher.begin() + 8, Cipher.end())), Plain);
  EXPECT_EQ(ReadBytes(Path("plain.bin")), Plain);
}

TEST_F(FileOperations, DecryptRestoresAReferenceCiphertext) {
  const TBytes Plain = Pattern(48, 9);
  // A fixed nonce does here, because the test itself builds the encrypted file and DecryptFile
  // only has to read the nonce from its start.
  const TBytes Nonce{1, 2, 3, 4, 5, 6, 7, 8};
  TBytes Cipher = Nonce;
  const TBytes Body = ReferenceTwofishCbc(true, Password, Nonce, Plain);
  Cipher.insert(Cipher.end(), Body.begin(), Body.end());
  WriteBytes(Path("in.crypt"), Cipher);
  ScopedScriptedDialogs Dialogs;
  ASSERT_TRUE(DecryptFile(Name("plain.bin"), Name("in.crypt"), Password, true));
  EXPECT_EQ(ReadBytes(Path("plain.bin")), Plain);
  // A .bin name promises no particular content, so arbitrary bytes raise no question even with
  // confirmation on.
  EXPECT_TRUE(Dialogs->Shown().empty());
}

TEST_F(FileOperations, RoundTripsEveryLengthAndBothKeyRules) {
  // The sizes lie around the 16-byte block: empty, shorter, exact and longer by one. The reference
  // cannot check lengths off the block, so here the way there and back has to do.
  for (std::size_t Size : {0u, 1u, 15u, 16u, 17u, 31u, 1024u, 5000u}) {
    for (const std::u16string& Key : {std::u16string(u"Kennwort"), std::u16string(u"ein Kennwort über 16 Zeichen")}) {
      SCOPED_TRACE(Size);
      const TBytes Plain = Pattern(Size);
      WriteBytes(Path("plain.bin"), Plain);
      // Both outputs of the previous round must go, or the next call would ask whether to replace
      // them and no answer is scripted.
      fs::remove(Path("out.bin"));
      fs::remove(Path("back.bin"));
      ASSERT_TRUE(EncryptFile(Name("plain.bin"), Name("out.bin"), Key));
      // An empty input gives an empty output without a nonce; otherwise 8 bytes are added, so 17
      // becomes 25.
      EXPECT_EQ(fs::file_size(Path("out.bin")), Size == 0 ? 0 : Size + 8);
      ASSERT_TRUE(DecryptFile(Name("back.bin"), Name("out.bin"), Key, true));
      EXPECT_EQ(ReadBytes(Path("back.bin")), Plain);
    }
  }
}

TEST_F(FileOperations, AMissingInputIsReportedByTheNameAsPassedAndCreatesNothing) {
  // The blanks around the name must reappear in the message, which shows that it quotes the
  // argument and not a trimmed form.
  const std::u16string Missing = std::u16string(u" ").append(Name("none.txt")).append(u" ");
  ScopedScriptedDialogs Dialogs{mrOk, mrOk};
  EXPECT_FALSE(EncryptFile(Missing, Name("out.bin"), Password));
  EXPECT_FALSE(DecryptFile(Name("out.bin"), Missing, Password, true));
  ASSERT_EQ(Dialogs->Shown().size(), 2u);
  for (const auto& Shown : Dialogs->Shown()) {
    EXPECT_EQ(Shown.Text, u"Datei " + Missing + u" existiert nicht!");
    EXPECT_EQ(Shown.DlgType, TMsgDlgType::mtError);
    EXPECT_EQ(Shown.Buttons, TMsgDlgButtons{TMsgDlgBtn::mbOK});
    EXPECT_EQ(Shown.DefaultButton, TMsgDlgBtn::mbOK);
  }
  EXPECT_FALSE(fs::exists(Path("out.bin")));
}

// The name exists but is no regular file, and it is turned down with one message just as a missing
// input is.
TEST_F(FileOperations, AFolderIsNoInputFile) {
  ScopedScriptedDialogs Dialogs{mrOk};
  EXPECT_FALSE(EncryptFile(Name("sub"), Name("out.bin"), Password));
  EXPECT_EQ(Dialogs->Shown().size(), 1u);
}

TEST_F(FileOperations, DecryptWithoutConfirmationIsSilentAboutAMissingInput) {
  ScopedScriptedDialogs Dialogs;
  EXPECT_FALSE(DecryptFile(Name("out.bin"), Name("none.crypt"), Password, false));
  EXPECT_FALSE(fs::exists(Path("out.bin")));
}

TEST_F(FileOperations, DecliningTheReplacementLeavesTheOldOutputUntouched) {
  WriteBytes(Path("plain.bin"), Pattern(40));
  const TBytes Old = Pattern(5, 77);
  // mrCancel has to count as a refusal too, so that closing the question never replaces a file.
  for (int Answer : {mrNo, mrCancel}) {
    WriteBytes(Path("out.bin"), Old);
    ScopedScriptedDialogs Dialogs{Answer, Answer};
    EXPECT_FALSE(EncryptFile(Name("plain.bin"), Name("out.bin"), Password));
    // plain.bin is no encrypted file, which does not matter here because the refusal ends the call
    // before a result is written.
    EXPECT_FALSE(DecryptFile(Name("out.bin"), Name("plain.bin"), Password, true));
    EXPECT_EQ(ReadBytes(Path("out.bin")), Old);
    ASSERT_EQ(Dialogs->Shown().size(), 2u);
    const auto& Shown = Dialogs->Shown()[0];
    EXPECT_EQ(Shown.Text, Replace(Name("out.bin")));
    EXPECT_EQ(Shown.DlgType, TMsgDlgType::mtConfirmation);
    EXPECT_EQ(Shown.Buttons, (TMsgDlgButtons{TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}));
    EXPECT_EQ(Shown.DefaultButton, TMsgDlgBtn::mbNo);
  }
}

TEST_F(FileOperations, YesReplacesTheOldOutput) {
  const TBytes Plain = Pattern(100);
  WriteBytes(Path("plain.bin"), Plain);
  // The old output is longer than the new one on purpose: writing over it without shortening it
  // would leave 500 bytes instead of the 108 expected below.
  WriteBytes(Path("out.bin"), Pattern(500, 3));
  {
    // The block ends this script before the next one is installed, so each operation meets only
    // its own answer.
    ScopedScriptedDialogs Dialogs{mrYes};
    ASSERT_TRUE(EncryptFile(Name("plain.bin"), Name("out.bin"), Password));
  }
  EXPECT_EQ(fs::file_size(Path("out.bin")), 108u);
  WriteBytes(Path("back.bin"), Pattern(3));
  ScopedScriptedDialogs Dialogs{mrYes};
  ASSERT_TRUE(DecryptFile(Name("back.bin"), Name("out.bin"), Password, true));
  EXPECT_EQ(ReadBytes(Path("back.bin")), Plain);
  EXPECT_EQ(Dialogs->Shown().at(0).Text, Replace(Name("back.bin")));
}

TEST_F(FileOperations, AnOutputThatCannotBeReplacedIsReportedAndKept) {
  WriteBytes(Path("plain.bin"), Pattern(40));
  WriteBytes(Path("out.bin"), Pattern(5));
  ScopedScriptedDialogs Dialogs{mrYes};
  // While the question is open the output becomes something that cannot be replaced.
  Dialogs->OnShow([this](const auto&) {
    // The handler runs after the output was found to exist and before it is replaced, which is the
    // gap to be tested. A folder that is not empty cannot give way to a file.
    fs::remove(Path("out.bin"));
    fs::create_directory(Path("out.bin"));
    WriteBytes(Path("out.bin") / "keep.txt", Pattern(3));
  });
  // This failure reaches the caller as an exception and not as a second dialog, hence a single
  // question shown.
  EXPECT_THROW(EncryptFile(Name("plain.bin"), Name("out.bin"), Password), EFCreateError);
  EXPECT_EQ(Dialogs->Shown().size(), 1u);
  EXPECT_EQ(ReadBytes(Path("out.bin") / "keep.txt"), Pattern(3));
  EXPECT_EQ(ReadBytes(Path("plain.bin")), Pattern(40));
  // The three entries are plain.bin, out.bin and sub, so no temporary file stayed behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(Dir), fs::directory_iterator()), 3);
}

TEST_F(FileOperations, AnOutputInUseByAnotherOperationIsReportedAndKept) {
  WriteBytes(Path("plain.bin"), Pattern(40));
  // The encrypted input has to be made before out.bin is held, as DecryptFile needs it further
  // down.
  ASSERT_TRUE(EncryptFile(Name("plain.bin"), Name("in.crypt"), Password));
  WriteBytes(Path("out.bin"), Pattern(5));
  platform::ReplacementFile Other;
  ASSERT_EQ(Other.Open(Path("out.bin")), 0);
  // Two answers for each operation: yes to the replacement, then OK to the message that the file
  // is in use. The clash is thus found only after the user has agreed.
  ScopedScriptedDialogs Dialogs{mrYes, mrOk, mrYes, mrOk};
  EXPECT_FALSE(EncryptFile(Name("plain.bin"), Name("out.bin"), Password));
  EXPECT_FALSE(DecryptFile(Name("out.bin"), Name("in.crypt"), Password, true));
  ASSERT_EQ(Dialogs->Shown().size(), 4u);
  EXPECT_EQ(Dialogs->Shown()[1].Text, FormatMessage(SFileInUse, {Name("out.bin")}));
  EXPECT_EQ(Dialogs->Shown()[1].DlgType, TMsgDlgType::mtError);
  // Windows lets no one read a file that is held for replacing.
  Other.Discard();
  EXPECT_EQ(ReadBytes(Path("out.bin")), Pattern(5));
  // A new name is claimed by the operation that writes it; one that another program takes
  // meanwhile is left to that program.
  {
    platform::ReplacementFile Claimer;
    ASSERT_EQ(Claimer.Open(Path("new.bin")), 0);
    // No file exists under this name yet, so no replacement is asked about and the message is the
    // only dialog. The inner script takes over from the one still in scope outside.
    ScopedScriptedDialogs Refused{mrOk};
    EXPECT_FALSE(EncryptFile(Name("plain.bin"), Name("new.bin"), Password));
    ASSERT_EQ(Refused->Shown().size(), 1u);
    EXPECT_EQ(Refused->Shown()[0].Text, FormatMessage(SFileInUse, {Name("new.bin")}));
  }
  // Here the name is free when the work starts and taken when it ends, so the operation has to
  // check again before it puts its result there.
  SetLongWorkRunner(std::make_shared<InterferingRunner>(Path("new.bin")));
  ScopedScriptedDialogs Later{mrOk};
  EXPECT_FALSE(EncryptFile(Name("plain.bin"), Name("new.bin"), Password));
  ASSERT_EQ(Later->Shown().size(), 1u);
  EXPECT_EQ(Later->Shown()[0].Text, FormatMessage(SFileInUse, {Name("new.bin")}));
  EXPECT_EQ(ReadBytes(Path("new.bin")), (TBytes{1, 2, 3}));
}

#ifdef _WIN32
TEST_F(FileOperations, LinksPipesModesAndClaimFoldersOfPosix) {
  GTEST_SKIP() << "symbolic links (wine makes none), named pipes, a second user and the claim folder's owner are "
                  "POSIX's; the Windows claim folder is tested in platform_test_name_claim";
}
#else
// A link at the output's name is followed, as cp does: the question names the file it leads to,
// which is replaced, and the link stays; a link that leads to no file is refused with a message.
TEST_F(FileOperations, ALinkAtTheOutputsNameIsFollowedToTheFileItLeadsTo) {
  const TBytes Plain = Pattern(48);
  WriteBytes(Path("plain.bin"), Plain);
  WriteBytes(Path("sub/target.bin"), Pattern(5));
  // The relative target is resolved from the link's own folder, not from the current one.
  fs::create_symlink("sub/target.bin", Path("link.bin"));
  ScopedScriptedDialogs Dialogs{mrYes};
  ASSERT_TRUE(EncryptFile(Name("plain.bin"), Name("link.bin"), Password));
  ASSERT_EQ(Dialogs->Shown().size(), 1u);
  // The question names the target first and then the link, so the user learns which file would be
  // lost.
  EXPECT_EQ(Dialogs->Shown()[0].Text, FormatMessage(SFileAlreadyExists, {Name("sub/target.bin")}) + u"\r\n" +
                                          FormatMessage(SOutputIsLinkToIt, {Name("link.bin")}) + u"\r\n\r\n" +
                                          std::u16string(SReplaceFileInTarget));
  // Putting a new file straight onto the link's name would have turned the link into a regular
  // file and left the target as it was.
  EXPECT_EQ(fs::read_symlink(Path("link.bin")), "sub/target.bin");
  const TBytes Cipher = ReadBytes(Path("sub/target.bin"));
  ASSERT_EQ(Cipher.size(), 8 + Plain.size());
  EXPECT_EQ(ReferenceTwofishCbc(false, Password, TBytes(Cipher.begin(), Cipher.begin() + 8),
                                TBytes(Cipher.begin() + 8, Cipher.end())),
            Plain);

  // The target is never created, so following this link leads to no file. The message names both
  // ends, and nothing may appear at the target.
  fs::create_symlink(Path("missing.bin"), Path("dangling.bin"));
  ScopedScriptedDialogs Refused{mrOk};
  EXPECT_FALSE(EncryptFile(Name("plain.bin"), Name("dangling.bin"), Password));
  ASSERT_EQ(Refused->Shown().size(), 1u);
  EXPECT_EQ(Refused->Shown()[0].Text, FormatMessage(SDanglingLink, {Name("dangling.bin"), Name("missing.bin")}));
  EXPECT_FALSE(fs::exists(Path("missing.bin")));
}

// A named pipe is no file to replace: said without blocking on it, and left as it is.
TEST_F(FileOperations, ANamedPipeAsOutputIsReported) {
  WriteBytes(Path("plain.bin"), Pattern(40));
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
  ScopedScriptedDialogs Dialogs;
  // Written out instead of EXPECT_THROW because the message is looked at as well. Only its fixed
  // middle part is compared.
  try {
    EncryptFile(Name("plain.bin"), Name("pipe"), Password);
    ADD_FAILURE() << "no error";
  } catch (const EFCreateError& Error) {
    EXPECT_NE(std::string(Error.what()).find("\" kann nicht erstellt werden. "), std::string::npos) << Error.what();
  }
  EXPECT_TRUE(fs::is_fifo(Path("pipe")));
}

// Where the user may not write into the output's folder, the message says so.
TEST_F(FileOperations, AnOutputFolderWithoutWriteAccessIsNamed) {
  WriteBytes(Path("plain.bin"), Pattern(40));
  const std::u16string Expected =
      FormatMessage(SFolderNotWritable, {Name("sub/new.bin"), Name("sub"), u"Permission denied"});
  // The outcome comes back as a number, 0 when the call was refused with exactly one dialog of the
  // expected text. The size is tested first, so Shown()[0] is not read from an empty list.
  EXPECT_EQ(as_other_user::RunAsOtherUser([&] {
              ScopedScriptedDialogs Dialogs{mrOk};
              const bool Written = EncryptFile(Name("plain.bin"), Name("sub/new.bin"), Password);
              return !Written && Dialogs->Shown().size() == 1 && Dialogs->Shown()[0].Text == Expected ? 0 : 1;
            }),
            0);
  EXPECT_FALSE(fs::exists(Path("sub/new.bin")));
}

// The folder that keeps the claims of new names is another user's: no new output is written.
TEST_F(FileOperations, ANewOutputNeedsAClaimFolderOfTheUsersOwn) {
  WriteBytes(Path("plain.bin"), Pattern(40));
  fs::create_directories(Path("runtime/sealwise-claims-" + std::to_string(::getuid())));
  fs::permissions(Path("runtime"), fs::perms::owner_all);
  // Giving a folder to another user takes root's rights on Linux; without them the test fails here
  // and not later with a misleading result.
  ASSERT_EQ(::chown(Path("runtime/sealwise-claims-" + std::to_string(::getuid())).c_str(), 65534, 65534), 0);
  ::setenv("XDG_RUNTIME_DIR", Path("runtime").c_str(), 1);
  ScopedScriptedDialogs Dialogs{mrOk};
  // An EXPECT, so that a failure does not leave the test before the variable is removed again; it
  // would stay set for the tests that follow.
  EXPECT_FALSE(EncryptFile(Name("plain.bin"), Name("new.bin"), Password));
  ::unsetenv("XDG_RUNTIME_DIR");
  ASSERT_EQ(Dialogs->Shown().size(), 1u);
  EXPECT_EQ(Dialogs->Shown()[0].Text,
            FormatMessage(SClaimFolderUntrusted,
                          {Name("new.bin"), Name("runtime/sealwise-claims-" + std::to_string(::getuid()))}));
  EXPECT_FALSE(fs::exists(Path("new.bin")));
}
#endif

TEST_F(FileOperations, DecryptWithoutConfirmationReplacesAnExistingOutputWithoutAsking) {
  const TBytes Plain = Pattern(33);
  WriteBytes(Path("plain.bin"), Plain);
  ASSERT_TRUE(EncryptFile(Name("plain.bin"), Name("in.crypt"), Password));
  // Longer than the 33 bytes to come, so leftovers of the old content would be noticed.
  WriteBytes(Path("back.bin"), Pattern(1000));
  ScopedScriptedDialogs Dialogs;
  ASSERT_TRUE(DecryptFile(Name("back.bin"), Name("in.crypt"), Password, false));
  EXPECT_EQ(ReadBytes(Path("back.bin")), Plain);
}

// The format holds nothing that would reveal a wrong password. DecryptFile returns true for such a
// .bin output, so its result must not be taken as proof that the password was right.
TEST_F(FileOperations, AWrongPasswordYieldsUnrelatedBytesOfTheRightLength) {
  const TBytes Plain = Pattern(77);
  WriteBytes(Path("plain.bin"), Plain);
  ASSERT_TRUE(EncryptFile(Name("plain.bin"), Name("in.crypt"), Password));
  ASSERT_TRUE(DecryptFile(Name("back.bin"), Name("in.crypt"), u"Kennwurt", true));
  const TBytes Back = ReadBytes(Path("back.bin"));
  EXPECT_EQ(Back.size(), Plain.size());
  EXPECT_NE(Back, Plain);
}

TEST_F(FileOperations, InputAndOutputAsOneFileAreRefusedUnderEverySpelling) {
  const TBytes Plain = Pattern(50);
  WriteBytes(Path("plain.bin"), Plain);
  // A hard link has a path of its own that no tidying of names leads back to plain.bin. It is
  // recognized only by comparing the files themselves.
  fs::create_hard_link(Path("plain.bin"), Path("hard.bin"));
  const fs::path Previous = fs::current_path();
  // The relative spelling "../plain.bin" works only from inside "sub".
  fs::current_path(Dir / "sub");
  std::vector<std::u16string> Spellings = {Name("plain.bin"), platform::FromPath(Dir / "sub" / ".." / "plain.bin"),
                                           u"../plain.bin", Name("hard.bin")};
  // Not where no link can be made (Windows without the right to, wine).
  std::error_code NoLink;
  fs::create_symlink(Path("plain.bin"), Path("link.bin"), NoLink);
  if (!NoLink) Spellings.push_back(Name("link.bin"));
  for (const std::u16string& Output : Spellings) {
    SCOPED_TRACE(platform::ToUtf8(Output));
    ScopedScriptedDialogs Dialogs{mrOk, mrOk};
    EXPECT_FALSE(EncryptFile(Name("plain.bin"), Output, Password));
    EXPECT_FALSE(DecryptFile(Output, Name("plain.bin"), Password, true));
    ASSERT_EQ(Dialogs->Shown().size(), 2u);
    // Both names appear as they were passed, so the user can recognize the spelling used.
    EXPECT_EQ(Dialogs->Shown()[0].Text, FormatMessage(SSameInputAndOutputFile, {Name("plain.bin"), Output}));
    EXPECT_EQ(Dialogs->Shown()[0].DlgType, TMsgDlgType::mtError);
    EXPECT_EQ(ReadBytes(Path("plain.bin")), Plain);
  }
  {
    ScopedScriptedDialogs Dialogs;
    // Without confirmation the refusal stays, but no message is shown.
    EXPECT_FALSE(DecryptFile(u"../plain.bin", Name("plain.bin"), Password, false));
  }
  // The current folder belongs to the whole process and lies inside Dir, which TearDown deletes;
  // Windows would not remove a folder in use like this.
  fs::current_path(Previous);
  EXPECT_EQ(ReadBytes(Path("plain.bin")), Plain);
}

TEST_F(FileOperations, CancelledWorkLeavesNoPartialOutputAndKeepsAnOldOne) {
  WriteBytes(Path("plain.bin"), Pattern(200000));
  ASSERT_TRUE(EncryptFile(Name("plain.bin"), Name("in.crypt"), Password));
  WriteBytes(Path("old.bin"), Pattern(9));
  const auto Runner = std::make_shared<CancellingRunner>();
  // Installed only now, because the encryption that prepares in.crypt would otherwise be cancelled
  // as well.
  SetLongWorkRunner(Runner);
  // One answer suffices: out.bin is new, and only old.bin has to be confirmed.
  ScopedScriptedDialogs Dialogs{mrYes};
  EXPECT_FALSE(EncryptFile(Name("plain.bin"), Name("out.bin"), Password));
  EXPECT_FALSE(DecryptFile(Name("old.bin"), Name("in.crypt"), Password, true));
  EXPECT_EQ(ReadBytes(Path("old.bin")), Pattern(9));
  // plain.bin, in.crypt, old.bin and sub; neither out.bin nor a temporary file may be among them.
  EXPECT_EQ(std::distance(fs::directory_iterator(Dir), fs::directory_iterator()), 4);
  // The total announced is the size of the input, which for decryption includes the nonce: 200000
  // + 8.
  EXPECT_EQ(Runner->Totals, (std::vector<int64_t>{200000, 200008}));
  // One report for each operation, so neither went on calling after the first refusal.
  EXPECT_EQ(Runner->Reports, 2);
}

// An input that grows while it is read gives the window's own words, and nothing is written.
TEST_F(FileOperations, AnInputThatChangesWhileItIsReadIsReportedAndNothingWritten) {
  if (std::filesystem::path::preferred_separator != '/')
    GTEST_SKIP() << "on Windows the input is open without write sharing and cannot change while read";
  // Large enough to be still read at the first progress report.
  WriteBytes(Path("plain.bin"), Pattern(32 << 20));
  SetLongWorkRunner(std::make_shared<GrowingInputRunner>(Path("plain.bin")));
  ScopedScriptedDialogs Dialogs{mrOk};
  // The runner itself never cancels, so the false can only come from the operation noticing that
  // its input grew.
  EXPECT_FALSE(EncryptFile(Name("plain.bin"), Name("out.bin"), Password));
  ASSERT_EQ(Dialogs->Shown().size(), 1u);
  EXPECT_EQ(Dialogs->Shown()[0].Text, FormatMessage(SInputChanged, {Name("plain.bin")}));
  EXPECT_FALSE(fs::exists(Path("out.bin")));
}

TEST_F(FileOperations, AFullDiskLeavesTheOldOutputByteForByteAndNothingElse) {
#ifdef _WIN32
  GTEST_SKIP() << "a small file system for a full disk needs a Linux mount namespace";
#else
  // The file system holds 65536 bytes: enough for the old output of 20000, too little for a new
  // one of about 200000. The inputs lie in Dir, outside it.
  TPrivateTmpfs Disk("64k");
  if (!Disk.Available()) GTEST_SKIP() << "no small file system for a full disk: " << Disk.Problem();
  const TBytes Plain = Pattern(200000);
  WriteBytes(Path("plain.bin"), Plain);
  ASSERT_TRUE(EncryptFile(Name("plain.bin"), Name("in.crypt"), Password));
  const TBytes Old = Pattern(20000, 9);
  const fs::path Output = Disk.Path() / "out.bin";
  const std::u16string OutputName = platform::FromPath(Output);
  const std::function<bool()> Runs[] = {
      [&] { return EncryptFile(Name("plain.bin"), OutputName, Password); },
      [&] { return DecryptFile(OutputName, Name("in.crypt"), Password, true); },
  };
  for (const auto& Run : Runs) {
    // Written anew for each run, so that the second does not depend on what the first left.
    WriteBytes(Output, Old);
    ScopedScriptedDialogs Dialogs{mrYes};
    try {
      Run();
      ADD_FAILURE() << "no error";
    } catch (const EStreamError& Error) {
      // Comparing with strerror makes the check independent of the language in which the system
      // words its errors.
      EXPECT_NE(std::string(Error.what()).find(std::strerror(ENOSPC)), std::string::npos) << Error.what();
    }
    // Holds only if the new bytes go to a separate place until they are complete; writing into the
    // old file would already have destroyed it when space ran out.
    EXPECT_EQ(ReadBytes(Output), Old);
    EXPECT_EQ(std::distance(fs::directory_iterator(Disk.Path()), fs::directory_iterator()), 1);
  }
#endif
}

// On Windows the same is tested with a writer that the test kills (tests/platform).
TEST_F(FileOperations, AKilledProcessLeavesTheOldOutputByteForByteAndNothingElse) {
#ifdef _WIN32
  GTEST_SKIP() << "fork is POSIX's";
#else
  {
    // Sparse: large to read, small on disk.
    std::ofstream Input(Path("huge.bin"), std::ios::binary);
  }
  // The cast is needed because 8 << 30 does not fit into an int. At 8 GiB the child is still at
  // work when the signal comes.
  fs::resize_file(Path("huge.bin"), std::uintmax_t{8} << 30);
  const TBytes Old = Pattern(3000, 5);
  WriteBytes(Path("out.bin"), Old);
  // The child inherits Dir with its name already built from the parent's process id, so both look
  // at the same folder. It must end in _exit, or it would go on into TearDown and the remaining
  // tests.
  const pid_t Pid = ::fork();
  if (Pid == 0) {
    ScopedScriptedDialogs Dialogs{mrYes};
    EncryptFile(Name("huge.bin"), Name("out.bin"), Password);
    ::_exit(0);
  }
  // A limit, so that a child that never starts writing makes the test fail instead of hang.
  const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Killing the child before it has begun to write would prove nothing, since the old output would
  // not have been in danger yet.
  while (!IsWritingInto(Pid, Dir, Path("huge.bin")) && std::chrono::steady_clock::now() < Deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(IsWritingInto(Pid, Dir, Path("huge.bin")));
  ::kill(Pid, SIGKILL);
  int Status = 0;
  ::waitpid(Pid, &Status, 0);
  // Confirms that the signal ended the child; had it finished normally, the checks below would be
  // about a completed run.
  EXPECT_TRUE(WIFSIGNALED(Status));
  EXPECT_EQ(ReadBytes(Path("out.bin")), Old);
  EXPECT_EQ(std::distance(fs::directory_iterator(Dir), fs::directory_iterator()), 3) << "huge.bin, out.bin, sub";
#endif
}

TEST_F(FileOperations, CancelledDecryptionInRangesLeavesNothingBehind) {
  // Large enough that the workers cannot be through before the first report.
  WriteBytes(Path("plain.bin"), Pattern(16 << 20));
  // Runs before the cancelling runner is installed, as it has to complete.
  ASSERT_TRUE(EncryptFile(Name("plain.bin"), Name("in.crypt"), Password));
  SetLongWorkRunner(std::make_shared<CancellingRunner>());
  ScopedScriptedDialogs Dialogs;
  EXPECT_FALSE(DecryptFile(Name("back.bin"), Name("in.crypt"), Password, true));
  std::vector<std::string> Names;
  for (const auto& Entry : fs::directory_iterator(Dir)) Names.push_back(Entry.path().filename().string());
  // A directory iterator gives no fixed order, so the names are sorted before the comparison.
  // Names instead of a count show which file was left over.
  std::sort(Names.begin(), Names.end());
  EXPECT_EQ(Names, (std::vector<std::string>{"in.crypt", "plain.bin", "sub"}));
}

// A missing output folder and an empty password are not put to the user: both throw, with no
// dialog scripted, and the caller has to catch them.
TEST_F(FileOperations, CodecAndFileErrorsPassToTheCaller) {
  WriteBytes(Path("plain.bin"), Pattern(20));
  ScopedScriptedDialogs Dialogs;
  EXPECT_THROW(EncryptFile(Name("plain.bin"), Name("missing/out.bin"), Password), std::exception);
  EXPECT_THROW(EncryptFile(Name("plain.bin"), Name("out.bin"), u""), std::exception);
  EXPECT_EQ(ReadBytes(Path("plain.bin")), Pattern(20));
}

}  // namespace
