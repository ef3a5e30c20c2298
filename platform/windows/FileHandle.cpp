#include "platform/FileHandle.h"

#include <io.h>

#include <cerrno>
#include <cstring>

#include "platform/PositionalIo.h"
#include "platform/Utf16.h"
#include "platform/windows/Win32Error.h"
#include "platform/windows/Win32Handle.h"

namespace platform {
namespace {

DWORD MoveMethod(SeekFrom Origin) {
  switch (Origin) {
    case SeekFrom::Begin:
      return FILE_BEGIN;
    case SeekFrom::Current:
      return FILE_CURRENT;
    case SeekFrom::End:
      return FILE_END;
  }
  return FILE_BEGIN;
}

// The system's text for a Win32 code in the user's language, without the closing period and line
// break; empty when it has none.
std::string Win32Message(DWORD Code) {
  wchar_t* Text = nullptr;
  const DWORD Length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, Code, 0, reinterpret_cast<wchar_t*>(&Text), 0, nullptr);
  std::u16string Message(reinterpret_cast<const char16_t*>(Text), Length);
  LocalFree(Text);
  while (!Message.empty() &&
         (Message.back() == u'.' || Message.back() == u' ' || Message.back() == u'\r' || Message.back() == u'\n'))
    Message.pop_back();
  return ToUtf8(Message);
}

}  // namespace

void FileHandle::Close() noexcept {
  if (FHandle >= 0) {
    ::_close(FHandle);
    FHandle = -1;
  }
}

std::int64_t FileHandle::Read(void* Buffer, std::int64_t Count) {
  auto* Out = static_cast<char*>(Buffer);
  std::int64_t Done = 0;
  while (Done < Count) {
    DWORD Got = 0;
    if (!ReadFile(HandleOf(FHandle), Out + Done, TransferSize(Count - Done), &Got, nullptr)) {
      if (GetLastError() == ERROR_BROKEN_PIPE) break;  // a pipe whose writer has gone: its end
      ErrnoFromLastError();
      return Fail();
    }
    if (Got == 0) break;
    Done += Got;
  }
  return Done;
}

std::int64_t FileHandle::Write(const void* Buffer, std::int64_t Count) {
  const auto* In = static_cast<const char*>(Buffer);
  std::int64_t Done = 0;
  while (Done < Count) {
    DWORD Put = 0;
    const bool Written = WriteFile(HandleOf(FHandle), In + Done, TransferSize(Count - Done), &Put, nullptr);
    if (!Written || Put == 0) {
      SetError(Written ? ENOSPC : ErrnoFromLastError());
      return Done > 0 ? Done : -1;
    }
    Done += Put;
  }
  return Done;
}

std::int64_t FileHandle::Seek(std::int64_t Offset, SeekFrom Origin) {
  LARGE_INTEGER Distance{};
  Distance.QuadPart = Offset;
  LARGE_INTEGER Position{};
  if (!SetFilePointerEx(HandleOf(FHandle), Distance, &Position, MoveMethod(Origin))) {
    ErrnoFromLastError();
    return Fail();
  }
  return Position.QuadPart;
}

std::int64_t FileHandle::Size() {
  const std::int64_t Result = HandleSize(FHandle);
  return Result < 0 ? Fail() : Result;
}

bool FileHandle::Truncate(std::int64_t NewSize) {
  if (SetHandleSize(FHandle, NewSize)) return true;
  Fail();
  return false;
}

// FormatMessageW words the Win32 code that stands for the error (the C runtime's own texts are
// English only, and std::system_category() would take the errno value for a Win32 code: ENOSPC,
// 28, is ERROR_OUT_OF_PAPER there); strerror where no code stands for it.
std::string SystemErrorMessage(int Error) {
  const DWORD Code = Win32FromErrno(Error);
  const std::string Message = Code != 0 ? Win32Message(Code) : std::string();
  return Message.empty() ? std::string(std::strerror(Error)) : Message;
}

}  // namespace platform
