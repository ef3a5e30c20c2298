/*
 * Pins down the byte sequence of the random stream, which other tests rely on when they seed it to
 * get a known nonce. The stream hands out its 64-bit state low byte first and steps it by a
 * multiplication and an increment, so the tests can recompute each expected byte. They also cover
 * split reads, the calls that have no effect, and the shared instance under threads and after its
 * deletion.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <thread>
#include <vector>

#include "cipher/adapter/RandomStream.h"

namespace {

// The next state is v * Multiplier + 1, with unsigned arithmetic wrapping modulo 2^64.
constexpr std::uint64_t Multiplier = 6364136223846793005u;

// For 0x0123456789ABCDEF the result starts EF, CD, AB and ends with 01, whatever the byte order of
// the machine.
std::array<std::uint8_t, 8> LittleEndian(std::uint64_t v) {
  std::array<std::uint8_t, 8> out;
  for (auto& b : out) {
    b = static_cast<std::uint8_t>(v);
    v >>= 8;
  }
  return out;
}

std::array<std::uint8_t, 8> Read8(TRandomStream& s) {
  std::array<std::uint8_t, 8> out{};
  EXPECT_EQ(s.Read(out.data(), 8), 8);
  return out;
}

TEST(RandomStream, SeedBytesComeFirstThenTheNextStates) {
  TRandomStream s;
  const std::uint64_t v = 0x0123456789ABCDEFu;
  s.SetSeed(v);
  EXPECT_EQ(s.Seed(), v);
  EXPECT_EQ(Read8(s), LittleEndian(v));
  const std::uint64_t s1 = v * Multiplier + 1;
  EXPECT_EQ(Read8(s), LittleEndian(s1));
  // Seed() therefore runs one state ahead of the bytes read as soon as the eighth byte of a state
  // is out.
  EXPECT_EQ(s.Seed(), s1 * Multiplier + 1);  // the state already stepped for the next bytes
  EXPECT_EQ(Read8(s), LittleEndian(s1 * Multiplier + 1));
}

TEST(RandomStream, ReadsContinueWhereThePreviousStopped) {
  TRandomStream s;
  s.SetSeed(42);
  std::vector<std::uint8_t> whole(21);
  ASSERT_EQ(s.Read(whole.data(), 21), 21);

  // The first read stopped 5 bytes into the third state; seeding again drops the 3 bytes left over
  // and starts at the first byte of 42.
  s.SetSeed(42);
  std::vector<std::uint8_t> pieces(21);
  EXPECT_EQ(s.Read(pieces.data(), 3), 3);
  EXPECT_EQ(s.Read(pieces.data() + 3, 5), 5);
  EXPECT_EQ(s.Read(pieces.data() + 8, 0), 0);
  // Zero and negative counts read nothing and must not move the stream, or the last 13 bytes would
  // differ from the whole read.
  EXPECT_EQ(s.Read(pieces.data() + 8, -4), 0);
  EXPECT_EQ(s.Read(pieces.data() + 8, 13), 13);
  EXPECT_EQ(pieces, whole);
}

TEST(RandomStream, RandomizeReseedsAndReadsStartAtTheNewState) {
  TRandomStream s;
  s.SetSeed(5);
  s.Randomize();
  const std::uint64_t state = s.Seed();
  EXPECT_NE(state, 5u);
  EXPECT_EQ(Read8(s), LittleEndian(state));
  EXPECT_EQ(Read8(s), LittleEndian(state * Multiplier + 1));
}

TEST(RandomStream, IsAReadOnlyStreamWithoutPositionOrSize) {
  TRandomStream s;
  const std::uint8_t data[4] = {1, 2, 3, 4};
  s.SetSeed(7);
  EXPECT_EQ(s.Write(data, 4), 4);
  EXPECT_EQ(s.Seek(100, TSeekOrigin::soBeginning), 0);
  s.SetSize(50);
  EXPECT_EQ(s.Size(), 0);
  EXPECT_EQ(s.Position(), 0);
  EXPECT_EQ(Read8(s), LittleEndian(7));  // writing consumed nothing
}

TEST(RandomStream, InstanceIsSharedAndGivesDifferentNonces) {
  TRandomStream* instance = TRandomStream::Instance();
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(TRandomStream::Instance(), instance);
  EXPECT_NE(Read8(*instance), Read8(*instance));
}

// Each read of 8 bytes has to be atomic: were two threads to share a state, one value would be
// torn or handed out twice. The 4 * 2000 results must be exactly the first 8000 states from 99.
TEST(RandomStream, ConcurrentReadsHandOutEveryStateOnce) {
  TRandomStream* instance = TRandomStream::Instance();
  instance->SetSeed(99);
  constexpr int Threads = 4, Reads = 2000;
  // Sized before the threads start, so each worker appends to its own inner vector and needs no
  // lock.
  std::vector<std::vector<std::array<std::uint8_t, 8>>> got(Threads);
  std::vector<std::thread> workers;
  for (int t = 0; t < Threads; ++t)
    workers.emplace_back([&, t] {
      for (int i = 0; i < Reads; ++i) got[t].push_back(Read8(*instance));
    });
  for (auto& w : workers) w.join();

  std::vector<std::array<std::uint8_t, 8>> expected, all;
  std::uint64_t v = 99;
  expected.push_back(LittleEndian(v));
  for (int i = 1; i < Threads * Reads; ++i) expected.push_back(LittleEndian(v = v * Multiplier + 1));
  for (auto& g : got) all.insert(all.end(), g.begin(), g.end());
  // Which thread gets which state is not fixed, so both lists are sorted before they are compared.
  std::sort(expected.begin(), expected.end());
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, expected);
}

// The old and new addresses are not compared, because the allocator may hand out the same memory
// again.
TEST(RandomStream, DestroyedInstanceIsReplacedOnNextUse) {
  TRandomStream* before = TRandomStream::Instance();
  delete before;
  TRandomStream* after = TRandomStream::Instance();
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(TRandomStream::Instance(), after);
  std::uint8_t byte = 0;
  EXPECT_EQ(after->Read(&byte, 1), 1);
}

}  // namespace
