#include "platform/SecretTerminal.h"

#include <windows.h>

#include <cerrno>
#include <string>

#include "platform/windows/Console.h"
#include "platform/windows/SavedConsole.h"

namespace platform {
namespace {

HANDLE OpenConsole(const wchar_t* Name) {
  return CreateFileW(Name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                     nullptr);
}

void CloseValid(HANDLE Handle) {
  if (Handle != INVALID_HANDLE_VALUE) CloseHandle(Handle);
}

}  // namespace

// The console itself (CONIN$, CONOUT$), whatever the standard streams are.
struct SecretTerminal::State {
  HANDLE Input = INVALID_HANDLE_VALUE;
  HANDLE Output = INVALID_HANDLE_VALUE;
  DWORD SavedMode = 0;
  std::unique_ptr<ConsoleReader> Reader;
  std::string Pending;
};

SecretTerminal::SecretTerminal() : FState(std::make_unique<State>()) {}

SecretTerminal::~SecretTerminal() {
  if (FState->Reader) {
    SetConsoleMode(FState->Input, FState->SavedMode);
    cleanup::ForgetConsole();
  }
  FState->Reader.reset();
  CloseValid(FState->Input);
  CloseValid(FState->Output);
}

bool SecretTerminal::Open() {
  State& S = *FState;
  S.Input = OpenConsole(L"CONIN$");
  S.Output = OpenConsole(L"CONOUT$");
  if (!IsConsole(S.Input) || !IsConsole(S.Output) || !GetConsoleMode(S.Input, &S.SavedMode)) return false;
  // Line input with echo off: the system keeps the line until Enter, without showing it.
  const DWORD Silent =
      (S.SavedMode & ~static_cast<DWORD>(ENABLE_ECHO_INPUT)) | ENABLE_LINE_INPUT | ENABLE_PROCESSED_INPUT;
  cleanup::RememberConsole(S.Input, S.SavedMode, S.Output);
  if (!SetConsoleMode(S.Input, Silent)) {
    cleanup::ForgetConsole();
    return false;
  }
  S.Reader = std::make_unique<ConsoleReader>(S.Input);
  return true;
}

void SecretTerminal::Write(std::string_view Text) { WriteConsoleUtf8(FState->Output, Text, FState->Pending); }

// The echo is off for the line end too: it is shown here, as a terminal's ECHONL shows it.
TIoResult SecretTerminal::Read(void* Buffer, std::int64_t Count) {
  const TIoResult Got = FState->Reader->Read(Buffer, Count);
  if (Got.Value > 0 && static_cast<const char*>(Buffer)[Got.Value - 1] == '\n') Write("\r\n");
  return Got;
}

}  // namespace platform
