#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/IoResult.h"

namespace platform {

// True when the handle is a console's (input or screen buffer).
bool IsConsole(HANDLE Handle) noexcept;

// UTF-8 text shown on a console in its own characters (WriteConsoleW), whatever its code page.
// A sequence that Text leaves incomplete at its end waits in Pending for the next call. 0, or the
// error.
int WriteConsoleUtf8(HANDLE Console, std::string_view Text, std::string& Pending) noexcept;

// What is typed on a console, read as UTF-16 (ReadConsoleW) and handed out as UTF-8 bytes. A line
// ends with "\r\n"; Ctrl+Z, as Windows has it, ends the input. The bytes of a character that
// were not yet handed out are zeroed once they are.
class ConsoleReader {
 public:
  explicit ConsoleReader(HANDLE Console) : FConsole(Console) {}
  ~ConsoleReader();
  ConsoleReader(const ConsoleReader&) = delete;
  ConsoleReader& operator=(const ConsoleReader&) = delete;

  // Up to Count bytes; 0 at the end of the input.
  TIoResult Read(void* Buffer, std::int64_t Count);

 private:
  bool ReadUnit(wchar_t& Unit, int& Error);

  HANDLE FConsole;
  char FPending[4] = {};
  int FPendingSize = 0;
  int FPendingNext = 0;
  bool FEnded = false;
};

}  // namespace platform
