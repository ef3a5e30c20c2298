#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/IoResult.h"

namespace platform {

// The user's terminal, for a question whose answer must not show: the controlling terminal on
// POSIX, the console on Windows. What is typed is not echoed while the object is open, except
// the end of a line; a termination (TerminationCleanup.h) turns the echo back on as well.
class SecretTerminal {
 public:
  SecretTerminal();
  ~SecretTerminal();
  SecretTerminal(const SecretTerminal&) = delete;
  SecretTerminal& operator=(const SecretTerminal&) = delete;

  // Opens the terminal and switches the echo off; false when the process has no terminal.
  bool Open();
  // Shows UTF-8 text, such as a prompt.
  void Write(std::string_view Text);
  // Up to Count bytes of what is typed, as UTF-8, a line ended by "\n"; 0 at the end of the
  // input.
  TIoResult Read(void* Buffer, std::int64_t Count);

 private:
  struct State;
  std::unique_ptr<State> FState;
};

}  // namespace platform
