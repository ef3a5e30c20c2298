#pragma once
#include <chrono>
#include <string>

// A moment in local time as the German locale shows it by default: the short date, a blank and
// the long time ("20.12.2026 07:05:09"); the time is left out at exactly midnight.
std::u16string DateTimeToText(std::chrono::system_clock::time_point Moment);
