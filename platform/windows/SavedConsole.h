#pragma once
#include <windows.h>

// The console mode that a termination restores (SecretTerminal's echo), kept by the termination
// cleanup. Inside platform/ only.
namespace platform::cleanup {

void RememberConsole(HANDLE Input, DWORD Mode, HANDLE Output) noexcept;
void ForgetConsole() noexcept;

}  // namespace platform::cleanup
