#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

#include "lib/DateTimeText.h"

namespace {

using namespace std::chrono;

class DateTimeTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
  }
  void TearDown() override {
    unsetenv("TZ");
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
