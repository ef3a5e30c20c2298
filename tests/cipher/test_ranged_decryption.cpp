#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "CodecFilesFixture.h"
#include "cipher/codec/CodecError.h"
#include "cipher/codec/OutputCheck.h"
#include "cipher/codec/RangedDecryption.h"
#include "cipher/stream/ReadAheadFile.h"
#include "platform/Utf16.h"

namespace fs = std::filesystem;

namespace {

// The ranged decryption tuned to reach many range boundaries with small files.
class RangedDecryption : public CodecFiles {
 protected:
  void SetUp() override {
    CodecFiles::SetUp();
    Saved = RangedDecryptionTuning();
    RangedDecryptionTuning() = {0, 64, 3};
  }
  void TearDown() override {
    RangedDecryptionTuning() = Saved;
    CodecFiles::TearDown();
  }

  TRangedDecryptionTuning Saved;
  const ReferenceLayout Reference{Utf16Bytes(u"Passwort")};
};

TEST_F(RangedDecryption, EveryLengthAroundRangesAndTheStolenTailGivesThePlaintext) {
  // Ranges of 4 and 3 blocks: every tail length, short messages, and bulks ending on, before and
  // after a range boundary; then longer ones, also with ranges of an odd block count.
  std::vector<std::size_t> Every;
  for (std::size_t L = 0; L <= 200; ++L) Every.push_back(L);
  const std::vector<std::size_t> Long = {1000, 4095, 4096, 4097, 65536 + 16, 65536 + 31};
  const std::pair<std::int64_t, const std::vector<std::size_t>*> Cases[] = {
      {64, &Every}, {48, &Every}, {64, &Long}, {16 * 1021, &Long}};
  for (const auto& [RangeBytes, Lengths] : Cases) {
    RangedDecryptionTuning().RangeBytes = RangeBytes;
    for (const std::size_t L : *Lengths) {
      SCOPED_TRACE(testing::Message() << "range " << RangeBytes << ", length " << L);
      const Bytes Plain = Pattern(L, static_cast<std::uint8_t>(L));
      Write("cipher", Reference.Encrypt(NonceFor(L + 3), Plain));
      Setup.Codec.DecryptFile(Name("back"), Name("cipher"));
      ASSERT_EQ(Read("back"), Plain);
    }
  }
}

TEST_F(RangedDecryption, OneOrManyWorkersGiveTheSerialBytes) {
  const Bytes Plain = Pattern(300000 + 7);
  Write("cipher", Reference.Encrypt(NonceFor(9), Plain));
  RangedDecryptionTuning() = {1 << 30, 1 << 20, 0};
  Setup.Codec.DecryptFile(Name("serial"), Name("cipher"));
  for (unsigned Workers : {1u, 2u, 16u}) {
    SCOPED_TRACE(Workers);
    RangedDecryptionTuning() = {0, 4096, Workers};
    Setup.Codec.DecryptFile(Name("ranged"), Name("cipher"));
    EXPECT_EQ(Read("ranged"), Read("serial"));
  }
  EXPECT_EQ(Read("serial"), Plain);
}

TEST_F(RangedDecryption, ProgressRunsOnTheOperationsThreadUpToTheWholeFile) {
  const Bytes Plain = Pattern(20000 + 5);
  Write("cipher", Reference.Encrypt(NonceFor(4), Plain));
  RangedDecryptionTuning() = {0, 1024, 4};
  const std::thread::id Caller = std::this_thread::get_id();
  std::vector<std::int64_t> Reports;
  bool ElsewhereToo = false;
  Setup.Codec.SetOnProgress([&](TCodec*, std::int64_t Done) {
    ElsewhereToo |= std::this_thread::get_id() != Caller;
    Reports.push_back(Done);
    return true;
  });
  Setup.Codec.DecryptFile(Name("back"), Name("cipher"));
  EXPECT_FALSE(ElsewhereToo);
  // Workers that are through before the operation's thread looks leave it one report to give; the
  // reports between are the cancel test's.
  ASSERT_FALSE(Reports.empty());
  EXPECT_TRUE(std::is_sorted(Reports.begin(), Reports.end()));
  EXPECT_EQ(Reports.back(), 20013);
  EXPECT_EQ(Setup.Codec.CountBytesProcessed(), 20013);
  EXPECT_EQ(Read("back"), Plain);
}

// Large enough that the workers cannot be through before the first report.
TEST_F(RangedDecryption, CancelStopsTheWorkersAndWritesNoEnding) {
  const Bytes Plain = Pattern(32 << 20);
  Write("cipher", Reference.Encrypt(NonceFor(2), Plain));
  RangedDecryptionTuning() = {0, 4096, 2};
  int Reports = 0;
  Setup.Codec.SetOnProgress([&](TCodec*, std::int64_t) { return ++Reports > 1; });
  Setup.Codec.DecryptFile(Name("back"), Name("cipher"));
  EXPECT_TRUE(Setup.Codec.isUserAborted());
  EXPECT_EQ(Reports, 1);
  EXPECT_EQ(Setup.Codec.Mode(), cmIdle);
  EXPECT_LT(Setup.Codec.CountBytesProcessed(), static_cast<std::int64_t>(Plain.size()));
  EXPECT_EQ(Listing(), std::vector<std::string>{"cipher"});
}

TEST_F(RangedDecryption, AnExceptionOfTheProgressHandlerStopsTheWorkersAndPassesOn) {
  Write("cipher", Reference.Encrypt(NonceFor(3), Pattern(32 << 20)));
  RangedDecryptionTuning() = {0, 4096, 2};
  Setup.Codec.SetOnProgress([](TCodec*, std::int64_t) -> bool { throw std::runtime_error("handler failed"); });
  EXPECT_THROW(Setup.Codec.DecryptFile(Name("back"), Name("cipher")), std::runtime_error);
  EXPECT_EQ(Listing(), std::vector<std::string>{"cipher"});
}

TEST_F(RangedDecryption, TheOutputCheckSeesTheHeadOfTheRangedOutput) {
  const Bytes Plain = Pattern(100000 + 3);
  Write("cipher", Reference.Encrypt(NonceFor(6), Plain));
  Bytes Head;
  Setup.Codec.SetOutputCheck([&](std::span<const std::uint8_t> Seen) {
    Head.assign(Seen.begin(), Seen.end());
    return false;
  });
  Setup.Codec.DecryptFile(Name("back"), Name("cipher"));
  EXPECT_EQ(Head, Bytes(Plain.begin(), Plain.begin() + OutputCheckHeadSize));
  EXPECT_TRUE(Setup.Codec.isOutputDiscarded());
  EXPECT_EQ(Listing(), std::vector<std::string>{"cipher"});
}

// An input cut short or lengthened at the first progress report: the run fails with the
// engine's message. Decryption runs in ranges and serially; the files are large enough for the
// reading to be pieces behind the change.
TEST_F(RangedDecryption, AnInputThatChangesWhileReadFails) {
  if (std::filesystem::path::preferred_separator != '/')
    GTEST_SKIP() << "on Windows the input is open without write sharing and cannot change while read";
  const std::size_t Size = 4 * TReadAheadFile::PieceBytes + 100;
  const Bytes Plain = Pattern(Size);
  Write("plain", Plain);
  Setup.Codec.EncryptFile(Name("plain"), Name("cipher"));
  const Bytes Cipher = Read("cipher");
  struct Case {
    const char* What;
    bool Decrypting;
    std::int64_t Threshold;
    std::int64_t NewSize;  // of the input once the work has started
  };
  const std::int64_t Half = static_cast<std::int64_t>(Size / 2);
  const Case Cases[] = {
      {"encrypt, shrinking", false, 0, Half},       {"encrypt, growing", false, 0, Size + 1},
      {"serial, shrinking", true, 1LL << 40, Half}, {"serial, growing", true, 1LL << 40, Size + 9},
      {"ranged, shrinking", true, 0, Half},         {"ranged, growing", true, 0, Size + 9},
      {"ranged, tail cut", true, 0, Size + 8 - 3},
  };
  for (const Case& Each : Cases) {
    SCOPED_TRACE(Each.What);
    RangedDecryptionTuning() = {Each.Threshold, 64 * 1024, 3};
    const char* Input = Each.Decrypting ? "cipher" : "plain";
    Write(Input, Each.Decrypting ? Cipher : Plain);
    Write("out", Pattern(10));
    bool Changed = false;
    Setup.Codec.SetOnProgress([&](TCodec*, std::int64_t) {
      if (!Changed) fs::resize_file(Folder / Input, static_cast<std::uintmax_t>(Each.NewSize));
      Changed = true;
      return true;
    });
    const std::string Operation = Each.Decrypting ? "DecryptFile" : "EncryptFile";
    try {
      Each.Decrypting ? Setup.Codec.DecryptFile(Name("out"), Name("cipher"))
                      : Setup.Codec.EncryptFile(Name("plain"), Name("out"));
      ADD_FAILURE() << "no exception";
    } catch (const EInputChangedError& Error) {
      EXPECT_STREQ(Error.what(), ("TSimpleCodec." + Operation + " - Input file changed while it was read.").c_str());
      EXPECT_EQ(Error.BytesRead() > Error.SizeAtStart(), Each.NewSize > Error.SizeAtStart());
    }
    EXPECT_EQ(Setup.Codec.Mode(), cmIdle);
    EXPECT_EQ(Read("out"), Pattern(10));
    EXPECT_EQ(Listing(), (std::vector<std::string>{"cipher", "out", "plain"}));
  }
}

}  // namespace
