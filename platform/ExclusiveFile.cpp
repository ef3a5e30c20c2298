/*
 * Holds a file open under an exclusive advisory lock and does its I/O through that descriptor.
 * Open comes first and stores the descriptor in FHandle only when all its steps have succeeded; -1
 * means closed. The other operations leave the errno of a failure in FLastError, which a later
 * success does not clear.
 */
#include "platform/ExclusiveFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

namespace platform {
namespace {

int OpenFlags(FileAccess Access) {
  switch (Access) {
    case FileAccess::Read:
      return O_RDONLY;
    case FileAccess::ReadWrite:
      return O_RDWR;
    case FileAccess::Create:
      return O_RDWR | O_CREAT;
  }
  return O_RDONLY;
}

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

// The source is left with -1, so its destructor does not close the descriptor that moved.
ExclusiveFile::ExclusiveFile(ExclusiveFile&& Other) noexcept
    : FHandle(std::exchange(Other.FHandle, -1)), FLastError(Other.FLastError) {}

ExclusiveFile& ExclusiveFile::operator=(ExclusiveFile&& Other) noexcept {
  if (this != &Other) {
    Close();
    FHandle = std::exchange(Other.FHandle, -1);
    FLastError = Other.FLastError;
  }
  return *this;
}

ExclusiveFile::~ExclusiveFile() { Close(); }

// Call it directly after the failed system call, before anything else can change errno. The -1 is
// for callers to pass on.
int ExclusiveFile::Fail() {
  FLastError = errno;
  return -1;
}

int ExclusiveFile::Open(const std::filesystem::path& Path, FileAccess Access) {
  // Gives up the old lock first: flock treats a second opening of the same file as a rival even
  // within one process. A failed Open therefore leaves the object closed.
  Close();
  // Truncation waits until the lock is held, so a file in use is never emptied.
  int Handle = ::open(Path.c_str(), OpenFlags(Access) | O_CLOEXEC, 0666);
  if (Handle < 0) return FLastError = errno;
  struct stat Info {};
  int Error = 0;
  // Each step runs only if those before it passed. The folder test is needed because a read-only
  // open accepts a folder.
  if (::fstat(Handle, &Info) != 0) {
    Error = errno;
  } else if (S_ISDIR(Info.st_mode)) {
    Error = EISDIR;
  } else if (::flock(Handle, LOCK_EX | LOCK_NB) != 0) {
    // EBUSY is the value that IsInUseError recognises.
    Error = errno == EWOULDBLOCK ? EBUSY : errno;
  } else if (Access == FileAccess::Create && ::ftruncate(Handle, 0) != 0) {
    Error = errno;
  }
  if (Error != 0) {
    ::close(Handle);
    return FLastError = Error;
  }
  FHandle = Handle;
  FLastError = 0;
  return 0;
}

void ExclusiveFile::Close() noexcept {
  if (FHandle >= 0) {
    ::close(FHandle);
    FHandle = -1;
  }
}

// Repeats until Count bytes are in or the file ends: asked for 100 with 60 left, it returns 60. An
// error part way returns -1, without the count already read.
std::int64_t ExclusiveFile::Read(void* Buffer, std::int64_t Count) {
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

// May return less than Count: if 40 of 100 bytes go out before the disk fills, the result is 40,
// so callers must compare it with Count.
std::int64_t ExclusiveFile::Write(const void* Buffer, std::int64_t Count) {
  const auto* In = static_cast<const char*>(Buffer);
  std::int64_t Done = 0;
  while (Done < Count) {
    ssize_t Put = ::write(FHandle, In + Done, static_cast<std::size_t>(Count - Done));
    if (Put < 0 && errno == EINTR) continue;
    if (Put <= 0) {
      // A short write keeps what was written; the error stays readable in LastError().
      FLastError = Put < 0 ? errno : ENOSPC;
      return Done > 0 ? Done : -1;
    }
    Done += Put;
  }
  return Done;
}

std::int64_t ExclusiveFile::Seek(std::int64_t Offset, SeekFrom Origin) {
  off_t Pos = ::lseek(FHandle, static_cast<off_t>(Offset), Whence(Origin));
  return Pos < 0 ? Fail() : static_cast<std::int64_t>(Pos);
}

std::int64_t ExclusiveFile::Size() {
  struct stat Info {};
  if (::fstat(FHandle, &Info) != 0) return Fail();
  return static_cast<std::int64_t>(Info.st_size);
}

bool ExclusiveFile::Truncate(std::int64_t NewSize) {
  if (::ftruncate(FHandle, static_cast<off_t>(NewSize)) == 0) return true;
  Fail();
  return false;
}

namespace {
std::atomic<TFileErrorWording> Wording{nullptr};
}  // namespace

void SetFileErrorWording(TFileErrorWording NewWording) { Wording = NewWording; }

std::string SystemErrorMessage(int Error) { return std::system_category().message(Error); }

std::string FileErrorText(int Error) {
  // Read once, so that a change from another thread cannot put a null pointer between the test and
  // the call.
  const TFileErrorWording Current = Wording;
  return Current ? Current(Error) : SystemErrorMessage(Error);
}

}  // namespace platform
