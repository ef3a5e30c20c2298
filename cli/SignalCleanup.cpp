/*
 * Holds at most one file path and one set of terminal settings for a signal handler, which puts
 * the terminal back, deletes the file and lets the signal end the process. The Register functions
 * lower a flag, fill in the data and raise the flag again, so the handler, which tests the flag
 * first, does not use half-written data.
 */
#include "cli/SignalCleanup.h"

#include <limits.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <stdexcept>

namespace {

char CleanupPath[PATH_MAX + 1];
volatile std::sig_atomic_t HasCleanupPath = 0;
termios SavedTerminal;
int TerminalFd = -1;
volatile std::sig_atomic_t HasSavedTerminal = 0;

extern "C" void OnTerminatingSignal(int Signal) {
  if (HasSavedTerminal) {
    tcsetattr(TerminalFd, TCSAFLUSH, &SavedTerminal);
    (void)!write(TerminalFd, "\n", 1);
  }
  if (HasCleanupPath) unlink(CleanupPath);
  // The signal is blocked while its handler runs, so the raised one stays pending and ends the
  // process by the default action once the handler returns.
  std::signal(Signal, SIG_DFL);
  std::raise(Signal);
}

}  // namespace

void InstallSignalCleanup() {
  struct sigaction Action {};
  Action.sa_handler = OnTerminatingSignal;
  sigemptyset(&Action.sa_mask);
  for (int Signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&Action.sa_mask, Signal);
  for (int Signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(Signal, &Action, nullptr);
  std::signal(SIGXFSZ, SIG_IGN);
}

void RegisterCleanupFile(const char* Path) {
  // CleanupPath has room for PATH_MAX characters and the terminating zero. A longer path throws
  // before the flag is touched, so an earlier registration stays in force.
  if (std::strlen(Path) > PATH_MAX) throw std::length_error("path too long");
  HasCleanupPath = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  std::strcpy(CleanupPath, Path);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  HasCleanupPath = 1;
}

void UnregisterCleanupFile() { HasCleanupPath = 0; }

void RegisterCleanupTerminal(int Fd, const termios& Saved) {
  HasSavedTerminal = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  SavedTerminal = Saved;
  TerminalFd = Fd;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  HasSavedTerminal = 1;
}

void UnregisterCleanupTerminal() { HasSavedTerminal = 0; }
