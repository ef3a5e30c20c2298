#include "platform/TerminationCleanup.h"

#include <windows.h>

#include <atomic>

#include "platform/CleanupRegistry.h"
#include "platform/windows/SavedConsole.h"

namespace platform {
namespace {

// The exit code of a process that Ctrl+C ends.
constexpr UINT ControlCExit = 0xC000013A;

std::atomic<HANDLE> SavedInput{nullptr};
std::atomic<HANDLE> SavedOutput{nullptr};
std::atomic<DWORD> SavedMode{0};

// Runs on a thread of its own, while the others go on: they end with the process.
BOOL WINAPI OnConsoleControl(DWORD Event) {
  switch (Event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      break;
    default:
      return FALSE;
  }
  if (const HANDLE Input = SavedInput.exchange(nullptr)) {
    SetConsoleMode(Input, SavedMode);
    DWORD Written = 0;
    WriteConsoleW(SavedOutput, L"\r\n", 2, &Written, nullptr);
  }
  // Content marked for deletion on close goes with the handles; named files are removed here.
  cleanup::RemoveArmed([](const wchar_t* Path) { DeleteFileW(Path); });
  TerminateProcess(GetCurrentProcess(), ControlCExit);
  return TRUE;
}

}  // namespace

namespace cleanup {

void RememberConsole(HANDLE Input, DWORD Mode, HANDLE Output) noexcept {
  SavedInput = nullptr;
  SavedMode = Mode;
  SavedOutput = Output;
  SavedInput = Input;
}

void ForgetConsole() noexcept { SavedInput = nullptr; }

}  // namespace cleanup

// A process started with Ctrl+C ignored (SetConsoleCtrlHandler(nullptr, TRUE), which children
// inherit) gets no Ctrl+C event here either; nothing is to be done for a file-size limit.
void InstallTerminationCleanup() { SetConsoleCtrlHandler(OnConsoleControl, TRUE); }

}  // namespace platform
