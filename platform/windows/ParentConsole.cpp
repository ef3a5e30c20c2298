#include "platform/ParentConsole.h"

#include <io.h>
#include <windows.h>

#include <cstdio>

namespace platform {
namespace {

// A standard handle that names nothing, as a GUI program's do when it is started without
// redirection.
bool IsUnset(DWORD Which) {
  const HANDLE Handle = GetStdHandle(Which);
  if (Handle == nullptr || Handle == INVALID_HANDLE_VALUE) return true;
  SetLastError(NO_ERROR);
  return GetFileType(Handle) == FILE_TYPE_UNKNOWN && GetLastError() != NO_ERROR;
}

// The standard handle on the console, and the C runtime's stream, in binary mode, as well where
// the runtime lets it be reopened: wine's refuses a stream that started without a descriptor.
void UseConsole(DWORD Which, FILE* Stream) {
  const HANDLE Console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, 0, nullptr);
  if (Console != INVALID_HANDLE_VALUE) SetStdHandle(Which, Console);
  _wfreopen(L"CONOUT$", L"wb", Stream);
}

}  // namespace

// Standard input stays as it is: the shell that started the program reads the console itself.
void AttachParentConsole() {
  const bool Output = IsUnset(STD_OUTPUT_HANDLE);
  const bool Error = IsUnset(STD_ERROR_HANDLE);
  if ((!Output && !Error) || !AttachConsole(ATTACH_PARENT_PROCESS)) return;
  if (Output) UseConsole(STD_OUTPUT_HANDLE, stdout);
  if (Error) UseConsole(STD_ERROR_HANDLE, stderr);
}

}  // namespace platform
