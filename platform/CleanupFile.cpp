/*
 * Keeps paths in a fixed, process-wide array of slots that a termination handler can read. A
 * CleanupFile claims a slot on its first Set and holds it until Clear, and the atomic state
 * decides whether it or the handler may use the path.
 */
#include "platform/CleanupFile.h"

#include <cstring>
#include <thread>

#include "platform/CleanupRegistry.h"

namespace platform {

namespace cleanup {

Slot* Slots() noexcept {
  static_assert(std::atomic<int>::is_always_lock_free, "signal handlers read the states");
  static Slot All[MaxCleanupFiles];
  return All;
}

}  // namespace cleanup

namespace {

using cleanup::Slot;

int ClaimSlot() noexcept {
  Slot* All = cleanup::Slots();
  for (int I = 0; I < MaxCleanupFiles; ++I) {
    int Expected = cleanup::Free;
    if (All[I].State.compare_exchange_strong(Expected, cleanup::Taken)) return I;
  }
  return -1;
}

// Takes an armed slot back; a handler that is removing it ends the process meanwhile.
void Disarm(Slot& Held) noexcept {
  int Expected = cleanup::Armed;
  // A failed exchange overwrites Expected with the state it found, so it is reset before each
  // retry. Taken ends the loop, as for a slot just claimed.
  while (!Held.State.compare_exchange_weak(Expected, cleanup::Taken) && Expected != cleanup::Taken) {
    if (Expected == cleanup::Removing) std::this_thread::yield();
    Expected = cleanup::Armed;
  }
}

}  // namespace

void CleanupFile::Set(const std::filesystem::path& Path) noexcept {
  const auto& Name = Path.native();
  if (Name.size() > MaxCleanupPathChars) {
    Clear();
    return;
  }
  if (FSlot < 0) FSlot = ClaimSlot();
  if (FSlot < 0) return;
  Slot& Held = cleanup::Slots()[FSlot];
  Disarm(Held);
  // Copied with its terminator while the slot is Taken; arming it earlier would expose half a
  // path.
  std::memcpy(Held.Path, Name.c_str(), (Name.size() + 1) * sizeof Name[0]);
  Held.State.store(cleanup::Armed);
}

void CleanupFile::Clear() noexcept {
  if (FSlot < 0) return;
  Slot& Held = cleanup::Slots()[FSlot];
  Disarm(Held);
  Held.State.store(cleanup::Free);
  FSlot = -1;
}

}  // namespace platform
