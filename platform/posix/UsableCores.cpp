/*
 * Counts the processors this process may run on, so an affinity mask (taskset, a container's
 * cpuset) lowers the result; it falls back to the hardware's count and is at least 1.
 */
#include "platform/UsableCores.h"

#include <sched.h>

#include <thread>

namespace platform {

unsigned UsableCores() {
  cpu_set_t Set;
  CPU_ZERO(&Set);
  if (::sched_getaffinity(0, sizeof Set, &Set) == 0 && CPU_COUNT(&Set) > 0)
    return static_cast<unsigned>(CPU_COUNT(&Set));
  const unsigned Reported = std::thread::hardware_concurrency();
  return Reported > 0 ? Reported : 1;
}

}  // namespace platform
