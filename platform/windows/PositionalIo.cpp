#include "platform/PositionalIo.h"

#include <cerrno>

#include "platform/windows/Win32Error.h"
#include "platform/windows/Win32Handle.h"

namespace platform {
namespace {

OVERLAPPED At(std::int64_t Offset) {
  OVERLAPPED Position{};
  Position.Offset = static_cast<DWORD>(Offset);
  Position.OffsetHigh = static_cast<DWORD>(Offset >> 32);
  return Position;
}

}  // namespace

// The descriptors are synchronous handles: ReadFile and WriteFile at an offset wait for the
// transfer, and leave the file pointer after it.

std::int64_t ReadAt(int Handle, void* Buffer, std::int64_t Count, std::int64_t Offset) {
  auto* Out = static_cast<char*>(Buffer);
  std::int64_t Done = 0;
  while (Done < Count) {
    OVERLAPPED Position = At(Offset + Done);
    DWORD Got = 0;
    if (!ReadFile(HandleOf(Handle), Out + Done, TransferSize(Count - Done), &Got, &Position)) {
      if (GetLastError() == ERROR_HANDLE_EOF) break;
      ErrnoFromLastError();
      return -1;
    }
    if (Got == 0) break;
    Done += Got;
  }
  return Done;
}

int WriteAllAt(int Handle, const void* Buffer, std::int64_t Count, std::int64_t Offset) {
  const auto* In = static_cast<const char*>(Buffer);
  std::int64_t Done = 0;
  while (Done < Count) {
    OVERLAPPED Position = At(Offset + Done);
    DWORD Put = 0;
    if (!WriteFile(HandleOf(Handle), In + Done, TransferSize(Count - Done), &Put, &Position))
      return ErrnoFromLastError();
    if (Put == 0) return ENOSPC;
    Done += Put;
  }
  return 0;
}

// Windows has no call that starts the write-back of a range without waiting for it; its cache
// writes lazily on its own, and SyncData waits for the rest.
void StartWriteBack(int, std::int64_t, std::int64_t) {}

int SyncData(int Handle) { return FlushFileBuffers(HandleOf(Handle)) ? 0 : ErrnoFromLastError(); }

bool SetHandleSize(int Handle, std::int64_t NewSize) {
  // Unlike SetEndOfFile, leaves the file pointer where it is.
  FILE_END_OF_FILE_INFO End{};
  End.EndOfFile.QuadPart = NewSize;
  if (SetFileInformationByHandle(HandleOf(Handle), FileEndOfFileInfo, &End, sizeof End)) return true;
  ErrnoFromLastError();
  return false;
}

std::int64_t HandleSize(int Handle) {
  LARGE_INTEGER Size{};
  if (GetFileSizeEx(HandleOf(Handle), &Size)) return Size.QuadPart;
  ErrnoFromLastError();
  return -1;
}

}  // namespace platform
