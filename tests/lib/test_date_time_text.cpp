#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "lib/DateTimeText.h"
#include "support/TestEnvironment.h"

namespace {

using namespace std::chrono;

constexpr bool NamesAreUtf16 = sizeof(std::filesystem::path::value_type) == 2;

class DateTimeTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The C runtime of Windows knows zones only as offsets, with the US rules for summer time,
    // which agree with the European ones on the dates below.
    testenvironment::Set("TZ", NamesAreUtf16 ? "CET-1CEST" : "Europe/Berlin");
    tzset();
  }
  void TearDown() override {
    testenvironment::Set("TZ", std::nullopt);
    tzset();
  }
};

TEST_F(DateTimeTextTest, ShortDateBlankLongTimeInLocalTime) {
  // 2026-12-20 06:05:09 UTC is 07:05:09 in Berlin (winter time), 2026-07-01 22:30:00 UTC is
  // 00:30:00 the next day (summer time).
  EXPECT_EQ(DateTimeToText(sys_days{2026y / 12 / 20} + 6h + 5min + 9s), u"20.12.2026 07:05:09");
  EXPECT_EQ(DateTimeToText(sys_days{2026y / 7 / 1} + 22h + 30min), u"02.07.2026 00:30:00");
}

TEST_F(DateTimeTextTest, ExactMidnightLeavesOutTheTime) {
  EXPECT_EQ(DateTimeToText(sys_days{2026y / 12 / 19} + 23h), u"20.12.2026");
  EXPECT_EQ(DateTimeToText(sys_days{2026y / 12 / 19} + 23h + 1ms), u"20.12.2026 00:00:00");
}

}  // namespace
