/*
 * Restores the terminal and removes the armed files when SIGINT, SIGTERM or SIGHUP ends the
 * process. RememberTerminal and ForgetTerminal maintain the saved settings, which the handler
 * reads only while HasSavedTerminal is set.
 */
#include "platform/TerminationCleanup.h"

#include <unistd.h>

#include <atomic>
#include <csignal>

#include "platform/CleanupRegistry.h"
#include "platform/posix/SavedTerminal.h"

namespace platform {
namespace {

constexpr int TerminationSignals[] = {SIGINT, SIGTERM, SIGHUP};

termios SavedSettings;
int SavedHandle = -1;
volatile std::sig_atomic_t HasSavedTerminal = 0;

extern "C" void OnTerminationSignal(int Signal) {
  if (HasSavedTerminal) {
    ::tcsetattr(SavedHandle, TCSAFLUSH, &SavedSettings);
    (void)!::write(SavedHandle, "\n", 1);
  }
  cleanup::RemoveArmed([](const char* Path) { ::unlink(Path); });
  // With the default action back, the raised signal ends the process once the handler returns, so
  // the parent sees a death by that signal and not a normal exit.
  std::signal(Signal, SIG_DFL);
  std::raise(Signal);
}

bool InheritedAsIgnored(int Signal) {
  struct sigaction Current {};
  return ::sigaction(Signal, nullptr, &Current) == 0 && Current.sa_handler == SIG_IGN;
}

}  // namespace

namespace cleanup {

void RememberTerminal(int Handle, const termios& Settings) noexcept {
  // The flag is down while the two values change, and the fences keep the compiler from moving the
  // writes across it, so a handler that interrupts never sees a half-written pair.
  HasSavedTerminal = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  SavedSettings = Settings;
  SavedHandle = Handle;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  HasSavedTerminal = 1;
}

void ForgetTerminal() noexcept { HasSavedTerminal = 0; }

}  // namespace cleanup

void InstallTerminationCleanup() {
  struct sigaction Action {};
  Action.sa_handler = OnTerminationSignal;
  sigemptyset(&Action.sa_mask);
  // Each of the signals blocks the others while the handler runs, so the cleanup is not entered
  // twice.
  for (const int Signal : TerminationSignals) sigaddset(&Action.sa_mask, Signal);
  // A signal ignored from the start stays ignored, as nohup expects of SIGHUP.
  for (const int Signal : TerminationSignals)
    if (!InheritedAsIgnored(Signal)) ::sigaction(Signal, &Action, nullptr);
  // A write past the file size limit then fails with EFBIG instead of killing the process.
  std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace platform
