#include "platform/Transfer.h"

#include "platform/windows/HandleTransfer.h"
#include "platform/windows/Win32Error.h"
#include "platform/windows/Win32Handle.h"

// The descriptors are synchronous handles: ReadFile and WriteFile at an offset wait for the
// transfer, and leave the file pointer after it.
namespace platform {
namespace {

OVERLAPPED At(std::int64_t Offset) {
  OVERLAPPED Position{};
  Position.Offset = static_cast<DWORD>(Offset);
  Position.OffsetHigh = static_cast<DWORD>(Offset >> 32);
  return Position;
}

}  // namespace

TIoResult ReadOnce(HANDLE Handle, void* Buffer, std::int64_t Count, std::int64_t Offset) {
  OVERLAPPED Position = At(Offset);
  DWORD Got = 0;
  if (ReadFile(Handle, Buffer, TransferSize(Count), &Got, Offset == AtPosition ? nullptr : &Position)) return {Got, 0};
  // The end of the file at an offset, or of a pipe whose writer has gone.
  const DWORD Code = GetLastError();
  if (Code == ERROR_HANDLE_EOF || Code == ERROR_BROKEN_PIPE) return {};
  return {0, ErrnoFromWin32(Code)};
}

TIoResult WriteOnce(HANDLE Handle, const void* Buffer, std::int64_t Count, std::int64_t Offset) {
  OVERLAPPED Position = At(Offset);
  DWORD Put = 0;
  if (WriteFile(Handle, Buffer, TransferSize(Count), &Put, Offset == AtPosition ? nullptr : &Position)) return {Put, 0};
  return {0, ErrnoFromLastError()};
}

TIoResult ReadOnce(int Handle, void* Buffer, std::int64_t Count, std::int64_t Offset) {
  return ReadOnce(HandleOf(Handle), Buffer, Count, Offset);
}

TIoResult WriteOnce(int Handle, const void* Buffer, std::int64_t Count, std::int64_t Offset) {
  return WriteOnce(HandleOf(Handle), Buffer, Count, Offset);
}

}  // namespace platform
