#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/HighResolutionCounter.h"
#include "platform/SystemRandom.h"

namespace {

TEST(SystemRandom, FillsTheWholeBufferWithFreshBytes) {
  // A buffer larger than one getrandom call may deliver, with a guard byte behind it.
  static std::array<std::uint8_t, (1 << 20) + 1> a{}, b{};
  ASSERT_TRUE(platform::FillSystemRandom(a.data(), a.size() - 1));
  ASSERT_TRUE(platform::FillSystemRandom(b.data(), b.size() - 1));
  EXPECT_EQ(a.back(), 0);
  EXPECT_NE(a, b);
  // The tail is filled too: its last 4 KiB show most byte values, not just zero.
  std::array<int, 256> seen{};
  for (std::size_t i = a.size() - 4097; i < a.size() - 1; ++i) seen[a[i]] = 1;
  EXPECT_GT(std::count(seen.begin(), seen.end(), 1), 200);
}

TEST(SystemRandom, EmptyRequestSucceeds) { EXPECT_TRUE(platform::FillSystemRandom(nullptr, 0)); }

TEST(HighResolutionCounter, Advances) {
  const std::uint64_t first = platform::HighResolutionCounter();
  std::uint64_t later = first;
  for (int i = 0; i < 1000000 && later == first; ++i) later = platform::HighResolutionCounter();
  EXPECT_GT(later, first);
}

}  // namespace
