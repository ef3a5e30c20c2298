/*
 * Prompts on the controlling terminal itself, so redirected standard streams do not matter, with
 * echo off from a successful Open until destruction. Open keeps the descriptor and the original
 * settings in State; Write, Read and the destructor all work from that descriptor. The termination
 * cleanup gets its own copy of both, to restore echo if a signal ends the process first.
 */
#include "platform/SecretTerminal.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/Transfer.h"
#include "platform/WriteAll.h"
#include "platform/posix/SavedTerminal.h"

namespace platform {

struct SecretTerminal::State {
  int Handle = -1;
  termios Saved{};
};

SecretTerminal::SecretTerminal() : FState(std::make_unique<State>()) {}

SecretTerminal::~SecretTerminal() {
  if (FState->Handle < 0) return;
  ::tcsetattr(FState->Handle, TCSAFLUSH, &FState->Saved);
  // Before the close, so that the signal handler cannot use a descriptor that is already closed.
  cleanup::ForgetTerminal();
  ::close(FState->Handle);
}

bool SecretTerminal::Open() {
  const int Handle = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (Handle < 0) return false;
  termios Saved{};
  if (::tcgetattr(Handle, &Saved) != 0) {
    ::close(Handle);
    return false;
  }
  termios Silent = Saved;
  Silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  // With ECHO off, ECHONL still shows the newline that ends the input, so later output starts on a
  // fresh line.
  Silent.c_lflag |= ECHONL;
  FState->Handle = Handle;
  FState->Saved = Saved;
  // Before echo goes off: a signal between the two calls then already finds settings to restore.
  cleanup::RememberTerminal(Handle, Saved);
  ::tcsetattr(Handle, TCSAFLUSH, &Silent);
  return true;
}

void SecretTerminal::Write(std::string_view Text) { WriteAll(FState->Handle, Text); }

TIoResult SecretTerminal::Read(void* Buffer, std::int64_t Count) {
  return ReadOnce(FState->Handle, Buffer, Count, AtPosition);
}

}  // namespace platform
