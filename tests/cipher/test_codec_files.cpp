/*
 * Runs encryption and decryption of whole files in the fixture's folder and checks the bytes on
 * disk, the error texts and which files exist afterwards. Expected ciphertexts come from
 * ReferenceLayout with a nonce that follows from the seed, so a test that compares them sets the
 * seed of the shared random stream just before encrypting. Failure cases read old outputs back or
 * count the folder's entries, because a failed or rejected run must neither harm an existing
 * output nor leave an extra file.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <iterator>
#include <span>
#include <string>
#include <system_error>

#include "CodecFilesFixture.h"
#include "cipher/algorithm/CodecError.h"
#include "cipher/codec/OutputCheck.h"
#include "cipher/codec/OutputFile.h"
#include "cipher/stream/FileStream.h"
#include "cipher/stream/ReadAheadFile.h"
#include "cipher/stream/StreamError.h"
#include "platform/ReplacementFile.h"
#include "platform/Utf16.h"

namespace fs = std::filesystem;

namespace {

// The caller names the exception type and the action's type is deduced. Any other exception passes
// through and fails the test; "no exception" marks a run that did not throw.
template <typename Error, typename Action>
std::string ErrorText(Action&& Run) {
  try {
    Run();
  } catch (const Error& Raised) {
    return Raised.what();
  }
  return "no exception";
}

TEST_F(CodecFiles, FileMatchesTheLayoutAndDecryptsBack) {
  const Bytes Plain = Pattern(3000);
  Write("plain", Plain);
  // The stream is shared, so an encryption in between would use up random bytes. Seed 11 gives the
  // nonce NonceFor(11).
  TRandomStream::Instance()->SetSeed(11);
  Setup.Codec.EncryptFile(Name("plain"), Name("cipher"));
  EXPECT_EQ(Read("cipher"), ReferenceLayout(Utf16Bytes(u"Passwort")).Encrypt(NonceFor(11), Plain));
  EXPECT_EQ(Setup.Codec.EstimatedWorkLoad(), 3000);
  Setup.Codec.DecryptFile(Name("back"), Name("cipher"));
  EXPECT_EQ(Read("back"), Plain);
  // Decryption counts its input: 3000 bytes and the 8-byte nonce.
  EXPECT_EQ(Setup.Codec.EstimatedWorkLoad(), 3008);
}

TEST_F(CodecFiles, EmptyFilesStayEmptyInBothDirections) {
  Write("plain", {});
  Setup.Codec.EncryptFile(Name("plain"), Name("cipher"));
  EXPECT_TRUE(Exists("cipher"));
  // Not even a nonce is written for empty input, so 0 bytes become 0 bytes rather than 8.
  EXPECT_TRUE(Read("cipher").empty());
  Setup.Codec.DecryptFile(Name("back"), Name("cipher"));
  EXPECT_TRUE(Exists("back"));
  EXPECT_TRUE(Read("back").empty());
}

TEST_F(CodecFiles, LongerExistingOutputIsTruncated) {
  Write("plain", Pattern(10));
  Write("cipher", Pattern(1000));
  Write("back", Pattern(1000));
  Setup.Codec.EncryptFile(Name("plain"), Name("cipher"));
  // 10 bytes and the 8-byte nonce; nothing of the old 1000 bytes is left behind them.
  EXPECT_EQ(Read("cipher").size(), 18u);
  Setup.Codec.DecryptFile(Name("back"), Name("cipher"));
  EXPECT_EQ(Read("back"), Pattern(10));
}

TEST_F(CodecFiles, WithoutKeyTheEngineRefusesAndTheOldOutputStays) {
  CodecSetup NoKey(u"");
  Write("plain", Pattern(100));
  Write("cipher", Pattern(50));
  EXPECT_EQ(ErrorText<ECodecError>([&] { NoKey.Codec.EncryptFile(Name("plain"), Name("cipher")); }),
            "TSimpleCodec.Begin_EncryptMemory - Wrong mode.");
  EXPECT_EQ(Read("cipher"), Pattern(50));
  EXPECT_EQ(Read("plain"), Pattern(100));
}

TEST_F(CodecFiles, EmptyCiphertextNameTouchesNothing) {
  Write("plain", Pattern(100));
  EXPECT_EQ(ErrorText<ECodecError>([&] { Setup.Codec.EncryptFile(Name("plain"), u""); }),
            "TSimpleCodec.EncryptFile - ciphertext filename parameter was empty.");
  // The one entry is "plain", so no temporary file was left either.
  EXPECT_EQ(std::distance(fs::directory_iterator(Folder), fs::directory_iterator()), 1);
}

TEST_F(CodecFiles, MissingInputIsReportedWithItsFullPath) {
  const std::string Path = platform::ToUtf8(Name("missing"));
  const std::string Text = ErrorText<EFOpenError>([&] { Setup.Codec.EncryptFile(Name("missing"), Name("cipher")); });
  // Searching backwards from position 0 tests for a prefix; the reason that follows comes from the
  // system and is left open.
  EXPECT_EQ(Text.rfind("Datei " + Path + " kann nicht geöffnet werden. ", 0), 0u) << Text;
  EXPECT_FALSE(Exists("cipher"));
}

TEST_F(CodecFiles, DecryptingAMissingInputCreatesNothingAndSparesAnOldOutput) {
  EXPECT_NE(ErrorText<EFOpenError>([&] { Setup.Codec.DecryptFile(Name("new"), Name("missing")); }), "no exception");
  EXPECT_FALSE(Exists("new"));
  Write("old", Pattern(20));
  EXPECT_NE(ErrorText<EFOpenError>([&] { Setup.Codec.DecryptFile(Name("old"), Name("missing")); }), "no exception");
  EXPECT_EQ(Read("old"), Pattern(20));
}

TEST_F(CodecFiles, OutputThatCannotBeCreatedIsReported) {
  Write("plain", Pattern(5));
  const std::string Path = platform::ToUtf8(Name("no-such-folder/cipher"));
  const std::string Text =
      ErrorText<EFCreateError>([&] { Setup.Codec.EncryptFile(Name("plain"), Name("no-such-folder/cipher")); });
  EXPECT_EQ(Text.rfind("Datei \"" + Path + "\" kann nicht erstellt werden. ", 0), 0u) << Text;
}

TEST_F(CodecFiles, AFileIsNeverBothInputAndOutput) {
  Write("same", Pattern(64));
  // A hard link is a second name for the same file, so comparing paths would not notice it; the
  // refusal has to go by the file's identity.
  fs::create_hard_link(Folder / "same", Folder / "link");
  EXPECT_EQ(ErrorText<EOutputFileError>([&] { Setup.Codec.EncryptFile(Name("same"), Name("same")); }),
            "TSimpleCodec.EncryptFile - Output file is in use.");
  EXPECT_EQ(ErrorText<EOutputFileError>([&] { Setup.Codec.DecryptFile(Name("same"), Name("same")); }),
            "TSimpleCodec.DecryptFile - Output file is in use.");
  EXPECT_EQ(ErrorText<EOutputFileError>([&] { Setup.Codec.EncryptFile(Name("same"), Name("link")); }),
            "TSimpleCodec.EncryptFile - Output file is in use.");
  EXPECT_EQ(Read("same"), Pattern(64));
  EXPECT_EQ(std::distance(fs::directory_iterator(Folder), fs::directory_iterator()), 2);
}

TEST_F(CodecFiles, AnInputThatIsBeingReplacedIsNotRead) {
  Write("plain", Pattern(64));
  platform::ReplacementFile Writer;
  // Writer stays open during the encryption, which is what makes the input count as busy. The
  // message then ends with the text for EBUSY.
  ASSERT_EQ(Writer.Open(Folder / "plain"), 0);
  const std::string Text = ErrorText<EFOpenError>([&] { Setup.Codec.EncryptFile(Name("plain"), Name("cipher")); });
  EXPECT_TRUE(Text.ends_with(". " + platform::FileErrorText(EBUSY))) << Text;
  EXPECT_FALSE(Exists("cipher"));
}

TEST_F(CodecFiles, AFolderIsNoInput) {
  // POSIX systems let a folder be opened for reading, so a successful open alone does not prove
  // that the input is a file.
  fs::create_directory(Folder / "folder");
  EXPECT_NE(ErrorText<EFOpenError>([&] { Setup.Codec.EncryptFile(Name("folder"), Name("cipher")); }), "no exception");
  EXPECT_FALSE(Exists("cipher"));
}

TEST_F(CodecFiles, SizesAroundTheReadPieceGiveTheLayoutsBytesBothWays) {
  // A reader that works in pieces is most likely to lose or repeat bytes at a piece's edge. The
  // sizes therefore lie one below, at and one above it, for the plaintext and, 8 bytes earlier,
  // for the ciphertext: Buffer - 8 bytes of plaintext give exactly Buffer bytes of ciphertext. The
  // last size adds several whole pieces and a partial one.
  constexpr std::size_t Buffer = TReadAheadFile::PieceBytes;
  const ReferenceLayout Reference(Utf16Bytes(u"Passwort"));
  // The ciphertext is 8 bytes longer, so its edges lie at Buffer - 8 of the plaintext.
  for (std::size_t Size : {std::size_t{0}, std::size_t{1}, Buffer - 9, Buffer - 8, Buffer - 7, Buffer - 1, Buffer,
                           Buffer + 1, 3 * Buffer + 517}) {
    SCOPED_TRACE(Size);
    const Bytes Plain = Pattern(Size, static_cast<std::uint8_t>(Size));
    Write("plain", Plain);
    TRandomStream::Instance()->SetSeed(Size + 1);
    Setup.Codec.EncryptFile(Name("plain"), Name("cipher"));
    EXPECT_EQ(Read("cipher"), Reference.Encrypt(NonceFor(Size + 1), Plain));
    Setup.Codec.DecryptFile(Name("back"), Name("cipher"));
    EXPECT_EQ(Read("back"), Plain);
  }
}

// While it lives, writes that would grow a file past Limit bytes fail with EFBIG.
class FileSizeLimit {
 public:
  // The signal is ignored before the limit drops, since its default action would end the process
  // before a write could return EFBIG.
  explicit FileSizeLimit(rlim_t Limit) : FOldHandler(std::signal(SIGXFSZ, SIG_IGN)) {
    ::getrlimit(RLIMIT_FSIZE, &FOld);
    // Only the soft limit is lowered. The hard one stays, so the destructor can raise the soft
    // limit again without special rights.
    rlimit Lowered = FOld;
    Lowered.rlim_cur = Limit;
    ::setrlimit(RLIMIT_FSIZE, &Lowered);
  }
  // A copy would put the limit and the handler back a second time, perhaps while the other object
  // still needs them changed.
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  // The limit is lifted before the handler returns, so no write in between can meet the signal's
  // default action.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &FOld);
    std::signal(SIGXFSZ, FOldHandler);
  }

 private:
  rlimit FOld{};
  void (*FOldHandler)(int);
};

TEST_F(CodecFiles, AnOutputThatCannotGrowRaisesTheWriteErrorAndLeavesNothing) {
  const Bytes Plain = Pattern(5000);
  Write("plain", Plain);
  TRandomStream::Instance()->SetSeed(5);
  // Made without a limit, as the second case needs a complete ciphertext to decrypt.
  Setup.Codec.EncryptFile(Name("plain"), Name("cipher"));
  const Bytes Cipher = Read("cipher");
  struct Case {
    const char* Output;
    std::function<void()> Run;
  };
  const Case Cases[] = {
      {"encrypted", [&] { Setup.Codec.EncryptFile(Name("plain"), Name("encrypted")); }},
      {"decrypted", [&] { Setup.Codec.DecryptFile(Name("decrypted"), Name("cipher")); }},
  };
  constexpr std::size_t Limit = 1000;
  for (const Case& Each : Cases) {
    SCOPED_TRACE(Each.Output);
    TRandomStream::Instance()->SetSeed(5);
    {
      // The limit holds for the whole process, so its scope covers the run and little else. Both
      // outputs, 5008 and 5000 bytes, exceed it.
      FileSizeLimit Limited(Limit);
      // All of it is held until the end of the run: the error comes from the final flush.
      EXPECT_EQ(ErrorText<EStreamError>(Each.Run), "Fehler beim Schreiben der Datei " +
                                                       platform::ToUtf8(Name(Each.Output)) + ". " +
                                                       std::system_category().message(EFBIG));
    }
    EXPECT_FALSE(Exists(Each.Output));
  }
  EXPECT_EQ(Read("plain"), Plain);
  EXPECT_EQ(Read("cipher"), Cipher);
  // Still just "plain" and "cipher": no temporary file remains beside the missing output.
  EXPECT_EQ(std::distance(fs::directory_iterator(Folder), fs::directory_iterator()), 2);
}

TEST_F(CodecFiles, TheOutputCheckJudgesTheHeadAndItsNoKeepsTheOldOutput) {
  const Bytes Plain = Pattern(10000);
  Write("plain", Plain);
  Write("cipher", Pattern(30));
  const Bytes Expected = ReferenceLayout(Utf16Bytes(u"Passwort")).Encrypt(NonceFor(21), Plain);
  Bytes Head;
  bool Verdict = false;
  // The callback refers to Verdict, so one callback serves both halves of the test. A false result
  // does not make EncryptFile throw; the caller learns of it from isOutputDiscarded.
  Setup.Codec.SetOutputCheck([&](std::span<const std::uint8_t> Seen) {
    Head.assign(Seen.begin(), Seen.end());
    return Verdict;
  });
  TRandomStream::Instance()->SetSeed(21);
  Setup.Codec.EncryptFile(Name("plain"), Name("cipher"));
  EXPECT_TRUE(Setup.Codec.isOutputDiscarded());
  EXPECT_EQ(Head, Bytes(Expected.begin(), Expected.begin() + OutputCheckHeadSize));
  EXPECT_EQ(Read("cipher"), Pattern(30));
  // "cipher" still holds the 30 old bytes. Taking off the 8-byte nonce leaves 22 bytes of output,
  // fewer than the head size.
  Setup.Codec.DecryptFile(Name("new"), Name("cipher"));
  EXPECT_EQ(Head.size(), 22u) << "a short output is judged whole";
  EXPECT_FALSE(Exists("new"));

  Verdict = true;
  // The same seed again, so that the accepted run must produce the bytes in Expected.
  TRandomStream::Instance()->SetSeed(21);
  Setup.Codec.EncryptFile(Name("plain"), Name("cipher"));
  EXPECT_FALSE(Setup.Codec.isOutputDiscarded());
  EXPECT_EQ(Read("cipher"), Expected);
  EXPECT_EQ(std::distance(fs::directory_iterator(Folder), fs::directory_iterator()), 2);
}

TEST_F(CodecFiles, AFullDiskIsReportedWithTheSystemsText) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  // On Linux this device can be opened but fails each write with ENOSPC, which imitates a full
  // disk without filling one.
  TFileStream Full(u"/dev/full", TFileMode::fmOpenReadWrite);
  TMemoryStream Plain;
  Fill(Plain, Pattern(5000));
  const std::string Text = ErrorText<EStreamError>([&] { Setup.Codec.EncryptStream(Plain, Full); });
  EXPECT_EQ(Text, "Fehler beim Schreiben der Datei /dev/full. " + std::system_category().message(ENOSPC));
}

}  // namespace
