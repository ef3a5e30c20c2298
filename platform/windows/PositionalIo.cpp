#include "platform/PositionalIo.h"

#include "platform/windows/Win32Error.h"
#include "platform/windows/Win32Handle.h"

namespace platform {

// Windows has no call that starts the write-back of a range without waiting for it; its cache
// writes lazily on its own, and SyncData waits for the rest.
void StartWriteBack(int, std::int64_t, std::int64_t) {}

int SyncData(int Handle) { return FlushFileBuffers(HandleOf(Handle)) ? 0 : ErrnoFromLastError(); }

int SetHandleSize(int Handle, std::int64_t NewSize) {
  // Unlike SetEndOfFile, leaves the file pointer where it is.
  FILE_END_OF_FILE_INFO End{};
  End.EndOfFile.QuadPart = NewSize;
  if (SetFileInformationByHandle(HandleOf(Handle), FileEndOfFileInfo, &End, sizeof End)) return 0;
  return ErrnoFromLastError();
}

TIoResult HandleSize(int Handle) {
  LARGE_INTEGER Size{};
  if (GetFileSizeEx(HandleOf(Handle), &Size)) return {Size.QuadPart, 0};
  return {-1, ErrnoFromLastError()};
}

}  // namespace platform
