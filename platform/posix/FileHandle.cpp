/*
 * Closes and seeks a file descriptor and turns system error codes into text; a negative FHandle
 * means that nothing is open.
 */
#include "platform/FileHandle.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace platform {
namespace {

int Whence(SeekFrom Origin) {
  switch (Origin) {
    case SeekFrom::Begin:
      return SEEK_SET;
    case SeekFrom::Current:
      return SEEK_CUR;
    case SeekFrom::End:
      return SEEK_END;
  }
  return SEEK_SET;
}

}  // namespace

void FileHandle::Close() noexcept {
  if (FHandle >= 0) {
    ::close(FHandle);
    // Makes a second Close do nothing; the system may have given the number to another file by
    // then.
    FHandle = -1;
  }
}

TIoResult FileHandle::Seek(std::int64_t Offset, SeekFrom Origin) {
  const off_t Position = ::lseek(FHandle, static_cast<off_t>(Offset), Whence(Origin));
  return Position < 0 ? TIoResult{-1, errno} : TIoResult{Position, 0};
}

std::string SystemErrorMessage(int Error) { return std::system_category().message(Error); }

}  // namespace platform
