#pragma once
#include <sched.h>

// While it lives, the calling thread (and every thread or process it starts) may run on one
// processor only, the first of those it was allowed.
class OneCore {
 public:
  OneCore() {
    CPU_ZERO(&FAllowed);
    ::sched_getaffinity(0, sizeof FAllowed, &FAllowed);
    cpu_set_t One;
    CPU_ZERO(&One);
    for (int Cpu = 0; Cpu < CPU_SETSIZE; ++Cpu)
      if (CPU_ISSET(Cpu, &FAllowed)) {
        CPU_SET(Cpu, &One);
        break;
      }
    ::sched_setaffinity(0, sizeof One, &One);
  }
  OneCore(const OneCore&) = delete;
  OneCore& operator=(const OneCore&) = delete;
  ~OneCore() { ::sched_setaffinity(0, sizeof FAllowed, &FAllowed); }

 private:
  cpu_set_t FAllowed;
};
