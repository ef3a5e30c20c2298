/*
 * Formats a moment by hand from its local calendar fields, in two steps: the date, then the time
 * if needed.
 */
#include "lib/DateTimeText.h"

#include <cstdio>
#include <ctime>

#include "platform/LocalTime.h"
#include "platform/Utf16.h"

std::u16string DateTimeToText(std::chrono::system_clock::time_point Moment) {
  const std::time_t Seconds = std::chrono::system_clock::to_time_t(Moment);
  const std::tm Local = platform::LocalTime(Seconds);
  char Text[48];
  // tm_mon counts from 0 and tm_year from 1900: 11 and 126 give "12.2026".
  int Length =
      std::snprintf(Text, sizeof Text, "%02d.%02d.%04d", Local.tm_mday, Local.tm_mon + 1, Local.tm_year + 1900);
  // Fractions of a second count: 00:00:00.5 is still shown with its time.
  const bool Midnight = Local.tm_hour == 0 && Local.tm_min == 0 && Local.tm_sec == 0 &&
                        Moment == std::chrono::system_clock::from_time_t(Seconds);
  if (!Midnight) {
    std::snprintf(Text + Length, sizeof Text - static_cast<std::size_t>(Length), " %02d:%02d:%02d", Local.tm_hour,
                  Local.tm_min, Local.tm_sec);
  }
  return platform::FromUtf8(Text);
}
