/*
 * Breaks a time into local calendar fields, using localtime_s to avoid the shared buffer of
 * localtime.
 */
#include "platform/LocalTime.h"

namespace platform {

std::tm LocalTime(std::time_t Seconds) {
  std::tm Local{};
  localtime_s(&Local, &Seconds);
  return Local;
}

}  // namespace platform
