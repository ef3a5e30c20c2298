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
#include "cipher/algorithm/CodecError.h"
#include "cipher/codec/OutputCheck.h"
#include "cipher/codec/RangePlan.h"
#include "cipher/stream/ReadAheadFile.h"
#include "cipher/stream/StreamError.h"
#include "platform/Utf16.h"
#include "support/PrivateTmpfs.h"

namespace fs = std::filesystem;

namespace {

TEST(RangePlan, AFewRangesAWorkerWithinTheBoundsAndNoIdleWorker) {
  constexpr std::int64_t KiB = 1024, MiB = 1024 * KiB;
  struct Case {
    std::int64_t Body;
    unsigned Workers;
    std::int64_t Largest;
    TRangePlan Plan;
  } const Cases[] = {
      {16, 15, MiB, {64 * KiB, 1, 1}},                 // one block: one range, one worker
      {100 * KiB, 8, MiB, {64 * KiB, 2, 2}},           // no range below 64 KiB
      {MiB, 4, MiB, {64 * KiB, 16, 4}},                // four a worker would be smaller
      {64 * MiB, 4, MiB, {MiB, 64, 4}},                // the tuning's largest
      {256 * MiB, 15, MiB, {MiB, 256, 15}},            // many workers: still the largest
      {256 * MiB, 1, 4 * MiB, {4 * MiB, 64, 1}},       // one worker: the largest
      {256 * MiB + 16, 2, 4 * MiB, {4 * MiB, 65, 2}},  // a last range of one block
      {1000 * 16, 3, 64, {64, 250, 3}},                // the tests' small ranges
      {1000 * 16, 3, 20, {16, 1000, 3}},               // whole blocks only
      {48, 0, 48, {48, 1, 1}},                         // no workers asked: one
  };
  for (const Case& Each : Cases) {
    SCOPED_TRACE(testing::Message() << Each.Body << " bytes, " << Each.Workers << " workers, " << Each.Largest);
    const TRangePlan Plan = PlanRanges(Each.Body, Each.Workers, Each.Largest);
    EXPECT_EQ(Plan.RangeBytes, Each.Plan.RangeBytes);
    EXPECT_EQ(Plan.Ranges, Each.Plan.Ranges);
    EXPECT_EQ(Plan.Workers, Each.Plan.Workers);
  }
}

// The ranged decryption tuned to reach many range boundaries with small files.
class RangedDecryption : public CodecFiles {
 protected:
  void SetUp() override {
    CodecFiles::SetUp();
    Tune({0, 64, 3});
  }
  void Tune(const TRangedDecryptionTuning& Tuning) { Setup.Codec.SetRangedDecryptionTuning(Tuning); }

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
    Tune({0, RangeBytes, 3});
    for (const std::size_t L : *Lengths) {
      SCOPED_TRACE(testing::Message() << "range " << RangeBytes << ", length " << L);
      const Bytes Plain = Pattern(L, static_cast<std::uint8_t>(L));
      Write("cipher", Reference.Encrypt(NonceFor(L + 3), Plain));
      Setup.Codec.DecryptFile(Name("back"), Name("cipher"));
      ASSERT_EQ(Read("back"), Plain);
    }
  }
}

// One worker writes its ranges itself, several through a mapping of the output or by their own
// write calls: each gives the serial bytes for bodies that end on a range boundary, a block before or after it, and
// with a range of one block or less than a piece.
TEST_F(RangedDecryption, OneTwoOrAllWorkersGiveTheSerialBytesAroundRangeBoundaries) {
  constexpr std::size_t Range = 64 * 1024;
  for (const std::size_t Body :
       {Range - 16, Range, Range + 16, 3 * Range - 16, 3 * Range, 3 * Range + 16, std::size_t{300000}}) {
    const Bytes Plain = Pattern(Body + 16 + Body % 7, static_cast<std::uint8_t>(Body));
    Write("cipher", Reference.Encrypt(NonceFor(9), Plain));
    Tune({1 << 30, 1 << 20, 0});
    Setup.Codec.DecryptFile(Name("serial"), Name("cipher"));
    ASSERT_EQ(Read("serial"), Plain);
    // Workers, and from how many on they write through the mapping (0: never).
    for (const auto& [Workers, Mapped] : {std::pair{1u, 2u}, {2u, 2u}, {0u, 2u}, {0u, 0u}}) {
      SCOPED_TRACE(testing::Message() << "body " << Body << ", workers " << Workers << ", mapped from " << Mapped);
      Tune({0, Range, Workers, Mapped, false});
      Setup.Codec.DecryptFile(Name("ranged"), Name("cipher"));
      EXPECT_EQ(Read("ranged"), Plain);
    }
  }
}

// The disk fills while the workers write: their error, the old output as it was and nothing
// beside it, whether the workers write by their calls or through the mapping.
TEST_F(RangedDecryption, AFullDiskFailsWithItsErrorAndKeepsTheOldOutput) {
  TPrivateTmpfs Disk("64k");
  if (!Disk.Available()) GTEST_SKIP() << "no small file system for a full disk: " << Disk.Problem();
  Write("cipher", Reference.Encrypt(NonceFor(5), Pattern(1 << 20)));
  const fs::path Output = Disk.Path() / "out";
  for (const auto& [Workers, Mapped] : {std::pair{1u, 0u}, {2u, 0u}, {2u, 2u}, {0u, 1u}}) {
    SCOPED_TRACE(testing::Message() << "workers " << Workers << ", mapped from " << Mapped);
    filebytes::WriteBytes(Output, Pattern(10));
    Tune({0, 64 * 1024, Workers, Mapped, false});
    try {
      Setup.Codec.DecryptFile(platform::FromPath(Output), Name("cipher"));
      ADD_FAILURE() << "no error";
    } catch (const EFileIoError& Error) {
      EXPECT_TRUE(Error.Writing());
      EXPECT_EQ(Error.Code(), ENOSPC) << Error.what();
    }
    EXPECT_EQ(Setup.Codec.Mode(), cmIdle);
    EXPECT_EQ(filebytes::ReadBytes(Output), Pattern(10));
    EXPECT_EQ(std::distance(fs::directory_iterator(Disk.Path()), fs::directory_iterator()), 1);
  }
}

TEST_F(RangedDecryption, ProgressRunsOnTheOperationsThreadUpToTheWholeFile) {
  const Bytes Plain = Pattern(20000 + 5);
  Write("cipher", Reference.Encrypt(NonceFor(4), Plain));
  Tune({0, 1024, 4});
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
  Tune({0, 4096, 2});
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
  Tune({0, 4096, 2});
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
    Tune({Each.Threshold, 64 * 1024, 3});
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
