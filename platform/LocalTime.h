#pragma once
#include <ctime>

namespace platform {

// The calendar fields of a moment in the user's time zone.
std::tm LocalTime(std::time_t Seconds);

}  // namespace platform
