#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "CodecFixture.h"
#include "cipher/stream/BufferedStream.h"
#include "cipher/stream/FileStream.h"
#include "cipher/stream/StreamError.h"

namespace {

constexpr std::int64_t Capacity = 16;

Bytes ReadSome(TStream& Stream, std::int64_t Count) {
  Bytes Result(static_cast<std::size_t>(Count));
  Result.resize(static_cast<std::size_t>(Stream.Read(Result.data(), Count)));
  return Result;
}

void WriteAll(TStream& Stream, const Bytes& Data) {
  EXPECT_EQ(Stream.Write(Data.data(), static_cast<std::int64_t>(Data.size())), static_cast<std::int64_t>(Data.size()));
}

TEST(BufferedStream, ReadsOfAnyCutGiveTheTargetsBytes) {
  TMemoryStream Target;
  Fill(Target, Pattern(100));
  TBufferedStream Stream(Target, Capacity);
  Bytes Got = ReadSome(Stream, 1);
  EXPECT_EQ(Target.Position(), Capacity);  // one read ahead serves the small ones
  // Up to the buffer's edge, exactly one buffer and more (past the buffer), then over the end.
  for (std::int64_t Count : {14, 1, 16, 17, 40, 5, 10}) {
    const Bytes Part = ReadSome(Stream, Count);
    Got.insert(Got.end(), Part.begin(), Part.end());
  }
  EXPECT_EQ(Got, Pattern(100));
  EXPECT_TRUE(ReadSome(Stream, 10).empty());
}

TEST(BufferedStream, WritesReachTheTargetWhenTheBufferFillsOrIsFlushed) {
  TMemoryStream Target;
  Bytes Expected;
  {
    TBufferedStream Stream(Target, Capacity);
    const std::vector<std::pair<Bytes, std::int64_t>> Steps = {
        {Pattern(10, 1), 0},   // held
        {Pattern(10, 2), 16},  // fills the buffer once
        {Pattern(40, 3), 48},  // fills it twice more, 12 held
        {Pattern(3, 4), 48},
    };
    for (const auto& [Data, TargetSize] : Steps) {
      WriteAll(Stream, Data);
      Expected.insert(Expected.end(), Data.begin(), Data.end());
      EXPECT_EQ(Target.Size(), TargetSize);
    }
    Stream.Flush();
    EXPECT_EQ(Target.Size(), 63);
    WriteAll(Stream, Pattern(32, 5));  // at least a buffer, nothing held: straight through
    EXPECT_EQ(Target.Size(), 95);
    WriteAll(Stream, Pattern(2, 6));  // held; the destructor passes it on
    for (const Bytes& Data : {Pattern(32, 5), Pattern(2, 6)}) Expected.insert(Expected.end(), Data.begin(), Data.end());
  }
  EXPECT_EQ(Content(Target), Expected);
}

TEST(BufferedStream, SeeksSizesAndMixedUseSeeTheLogicalPosition) {
  TMemoryStream Target;
  Fill(Target, Pattern(50));
  Bytes Expected = Pattern(50);
  TBufferedStream Stream(Target, Capacity);

  ReadSome(Stream, 4);
  const Bytes Written = {0xAA, 0xBB, 0xCC};
  WriteAll(Stream, Written);  // lands after what was read, not after the read-ahead
  EXPECT_EQ(Stream.Position(), 7);
  std::copy(Written.begin(), Written.end(), Expected.begin() + 4);
  EXPECT_EQ(ReadSome(Stream, 3), Bytes(Expected.begin() + 7, Expected.begin() + 10));
  EXPECT_EQ(Stream.Position(), 10);

  EXPECT_EQ(Stream.Seek(-2, TSeekOrigin::soEnd), 48);
  WriteAll(Stream, Pattern(5, 9));  // held, yet counted in the size
  EXPECT_EQ(Stream.Size(), 53);
  Expected.resize(48);
  const Bytes Tail = Pattern(5, 9);
  Expected.insert(Expected.end(), Tail.begin(), Tail.end());
  EXPECT_EQ(Content(Target), Expected);

  WriteAll(Stream, Pattern(3, 7));
  Stream.SetSize(20);  // held bytes go first, so they cannot grow the file again afterwards
  Stream.Flush();
  EXPECT_EQ(Target.Size(), 20);
  Stream.SetPosition(0);
  Expected.erase(Expected.begin() + 20, Expected.end());
  EXPECT_EQ(ReadSome(Stream, 30), Expected);
}

TEST(BufferedStream, AWriteErrorIsRaisedByFlushOnce) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  TFileStream Full(u"/dev/full", TFileMode::fmOpenReadWrite);
  TBufferedStream Stream(Full);
  WriteAll(Stream, Pattern(5000));
  try {
    Stream.Flush();
    ADD_FAILURE() << "no exception";
  } catch (const EStreamError& Raised) {
    EXPECT_EQ(std::string(Raised.what()),
              "Fehler beim Schreiben der Datei /dev/full. " + std::system_category().message(ENOSPC));
  }
  EXPECT_NO_THROW(Stream.Flush());  // what failed is not offered again
}

}  // namespace
