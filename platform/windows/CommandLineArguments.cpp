/*
 * Takes the arguments from the UTF-16 command line and returns them as UTF-8, since argv holds
 * them in the ANSI code page and loses characters outside it.
 */
#include "platform/CommandLineArguments.h"

#include <windows.h>
// After windows.h:
#include <shellapi.h>

#include "platform/Utf16.h"

namespace platform {

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  int Count = 0;
  wchar_t** Wide = CommandLineToArgvW(GetCommandLineW(), &Count);
  // Falls back to the narrow arguments when the command line cannot be split.
  if (Wide == nullptr) return {argv, argv + argc};
  std::vector<std::string> Arguments;
  for (int I = 0; I < Count; ++I) Arguments.push_back(ToUtf8(reinterpret_cast<const char16_t*>(Wide[I])));
  LocalFree(Wide);
  return Arguments;
}

}  // namespace platform
