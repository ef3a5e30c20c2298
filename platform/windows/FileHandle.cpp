#include "platform/FileHandle.h"

#include <io.h>

#include <cerrno>
#include <cstring>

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

TIoResult FileHandle::Seek(std::int64_t Offset, SeekFrom Origin) {
  LARGE_INTEGER Distance{};
  Distance.QuadPart = Offset;
  LARGE_INTEGER Position{};
  if (!SetFilePointerEx(HandleOf(FHandle), Distance, &Position, MoveMethod(Origin))) return {-1, ErrnoFromLastError()};
  return {Position.QuadPart, 0};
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
