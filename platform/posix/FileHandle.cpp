#include "platform/FileHandle.h"

#include <sys/stat.h>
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
    FHandle = -1;
  }
}

std::int64_t FileHandle::Read(void* Buffer, std::int64_t Count) {
  auto* Out = static_cast<char*>(Buffer);
  std::int64_t Done = 0;
  while (Done < Count) {
    ssize_t Got = ::read(FHandle, Out + Done, static_cast<std::size_t>(Count - Done));
    if (Got < 0 && errno == EINTR) continue;
    if (Got < 0) return Fail();
    if (Got == 0) break;
    Done += Got;
  }
  return Done;
}

std::int64_t FileHandle::Write(const void* Buffer, std::int64_t Count) {
  const auto* In = static_cast<const char*>(Buffer);
  std::int64_t Done = 0;
  while (Done < Count) {
    ssize_t Put = ::write(FHandle, In + Done, static_cast<std::size_t>(Count - Done));
    if (Put < 0 && errno == EINTR) continue;
    if (Put <= 0) {
      SetError(Put < 0 ? errno : ENOSPC);
      return Done > 0 ? Done : -1;
    }
    Done += Put;
  }
  return Done;
}

std::int64_t FileHandle::Seek(std::int64_t Offset, SeekFrom Origin) {
  off_t Pos = ::lseek(FHandle, static_cast<off_t>(Offset), Whence(Origin));
  return Pos < 0 ? Fail() : static_cast<std::int64_t>(Pos);
}

std::int64_t FileHandle::Size() {
  struct stat Info {};
  if (::fstat(FHandle, &Info) != 0) return Fail();
  return static_cast<std::int64_t>(Info.st_size);
}

bool FileHandle::Truncate(std::int64_t NewSize) {
  if (::ftruncate(FHandle, static_cast<off_t>(NewSize)) == 0) return true;
  Fail();
  return false;
}

std::string SystemErrorMessage(int Error) { return std::system_category().message(Error); }

}  // namespace platform
