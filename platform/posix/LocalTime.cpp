/*
 * Converts to local time through localtime_r, which shares no static buffer between threads.
 */
#include "platform/LocalTime.h"

namespace platform {

std::tm LocalTime(std::time_t Seconds) {
  std::tm Local{};
  localtime_r(&Seconds, &Local);
  return Local;
}

}  // namespace platform
