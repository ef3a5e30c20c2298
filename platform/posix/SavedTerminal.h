#pragma once
#include <termios.h>

// The terminal settings that a termination restores (SecretTerminal's echo), kept by the
// termination cleanup. Inside platform/ only.
namespace platform::cleanup {

void RememberTerminal(int Handle, const termios& Settings) noexcept;
void ForgetTerminal() noexcept;

}  // namespace platform::cleanup
