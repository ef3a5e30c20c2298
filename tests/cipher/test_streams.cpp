/*
 * Pins down how TMemoryStream moves its position and changes size, and what the stream helpers do
 * to content and position. The steps of the first test build on each other, since they share one
 * stream.
 */
#include <gtest/gtest.h>

#include "CodecFixture.h"
#include "cipher/stream/StreamError.h"
#include "cipher/stream/StreamHelpers.h"

namespace {

TEST(MemoryStream, ReadsWritesAndSeeksLikeAFile) {
  TMemoryStream Stream;
  const Bytes Data = Pattern(10);
  EXPECT_EQ(Stream.Write(Data.data(), 10), 10);
  EXPECT_EQ(Stream.Position(), 10);
  EXPECT_EQ(Stream.Seek(-4, TSeekOrigin::soEnd), 6);
  std::uint8_t Buffer[8] = {};
  // Only 4 bytes lie after position 6, so the read comes back short; at the end Read returns 0
  // where ReadBuffer throws.
  EXPECT_EQ(Stream.Read(Buffer, 8), 4);
  EXPECT_EQ(Stream.Read(Buffer, 8), 0);
  EXPECT_EQ(Stream.Seek(-100, TSeekOrigin::soCurrent), 0);
  // Writing past the end fills the gap with zeros.
  Stream.Seek(12, TSeekOrigin::soBeginning);
  Stream.WriteBuffer(Data.data(), 1);
  EXPECT_EQ(Stream.Size(), 13);
  EXPECT_EQ(Stream.Memory()[10], 0);
  EXPECT_EQ(Stream.Memory()[11], 0);
  // Shrinking pulls the position back from 13 to 4, and growing again brings zeros, not the old
  // bytes.
  Stream.SetSize(4);
  EXPECT_EQ(Stream.Position(), 4);
  Stream.SetSize(6);
  EXPECT_EQ(Bytes(Stream.Memory(), Stream.Memory() + 6), (Bytes{Data[0], Data[1], Data[2], Data[3], 0, 0}));
  Stream.Seek(0, TSeekOrigin::soEnd);
  EXPECT_THROW(Stream.ReadBuffer(Buffer, 1), EStreamError);
}

TEST(MemoryStream, HelpersXorCopyAndWipe) {
  TMemoryStream a, b;
  Fill(a, {1, 2, 3, 4});
  Fill(b, {0xF0, 0xF0});
  // b is shorter, so the XOR stops after two bytes and the rest of a is left alone.
  XORStreams(a, b);
  EXPECT_EQ(Content(a), (Bytes{0xF1, 0xF2, 3, 4}));
  a.SetPosition(3);
  const auto Copy = CloneMemoryStream(a);
  EXPECT_EQ(Content(*Copy), Content(a));
  EXPECT_EQ(Copy->Position(), 3);
  WipeStream(a);
  EXPECT_EQ(a.ContentSize(), 0);
  TMemoryStream Nonce(8);
  TRandomStream::Instance()->SetSeed(0x0807060504030201ull);
  FillWithRandom(Nonce);
  EXPECT_EQ(Content(Nonce), (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
}

}  // namespace
