#include "platform/UsableCores.h"

#include <windows.h>

#include <bit>

namespace platform {

// The processors of the process's affinity mask. The mask is zero for a process whose threads
// the system spreads over several processor groups (of up to 64 each): then every active
// processor counts.
unsigned UsableCores() {
  DWORD_PTR Process = 0;
  DWORD_PTR System = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &Process, &System) && Process != 0)
    return static_cast<unsigned>(std::popcount(static_cast<unsigned long long>(Process)));
  const DWORD Active = GetActiveProcessorCount(ALL_PROCESSOR_GROUPS);
  return Active > 0 ? static_cast<unsigned>(Active) : 1;
}

}  // namespace platform
