#include "platform/FileHandle.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <system_error>
#include <utility>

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

FileHandle::FileHandle(FileHandle&& Other) noexcept
    : FHandle(std::exchange(Other.FHandle, -1)), FLastError(Other.FLastError) {}

FileHandle& FileHandle::operator=(FileHandle&& Other) noexcept {
  if (this != &Other) {
    Close();
    FHandle = std::exchange(Other.FHandle, -1);
    FLastError = Other.FLastError;
  }
  return *this;
}

FileHandle::~FileHandle() { Close(); }

void FileHandle::Adopt(int Handle) noexcept {
  Close();
  FHandle = Handle;
  FLastError = 0;
}

int FileHandle::Fail() {
  FLastError = errno;
  return -1;
}

int FileHandle::SetError(int Error) {
  FLastError = Error;
  return Error;
}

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

bool IsInUseError(int Error) { return Error == EBUSY; }

bool IsNameTakenError(int Error) { return Error == EEXIST; }

namespace {
std::atomic<TFileErrorWording> Wording{nullptr};
}  // namespace

void SetFileErrorWording(TFileErrorWording NewWording) { Wording = NewWording; }

std::string SystemErrorMessage(int Error) { return std::system_category().message(Error); }

std::string FileErrorText(int Error) {
  const TFileErrorWording Current = Wording;
  return Current ? Current(Error) : SystemErrorMessage(Error);
}

}  // namespace platform
