#pragma once
#include <atomic>
#include <cstddef>
#include <filesystem>

#include "platform/CleanupFile.h"

// The files of CleanupFile, kept where a termination handler can read them without locks or
// allocations. Inside platform/ only.
namespace platform::cleanup {

enum SlotState : int {
  Free,
  Taken,     // held by a CleanupFile, its path not complete
  Armed,     // the path is complete: a termination removes it
  Removing,  // a termination handler is removing it; the process ends
};

struct Slot {
  std::atomic<int> State{Free};
  std::filesystem::path::value_type Path[MaxCleanupPathChars + 1]{};
};

Slot* Slots() noexcept;  // MaxCleanupFiles of them

// Calls Remove(path) for each armed slot, marking it Removing first; for termination handlers.
template <typename RemoveFunction>
void RemoveArmed(RemoveFunction&& Remove) noexcept {
  Slot* All = Slots();
  for (int I = 0; I < MaxCleanupFiles; ++I) {
    int Expected = Armed;
    if (All[I].State.compare_exchange_strong(Expected, Removing)) Remove(All[I].Path);
  }
}

}  // namespace platform::cleanup
