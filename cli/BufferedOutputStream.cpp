#include "cli/BufferedOutputStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "platform/SecureZero.h"

namespace {

constexpr std::size_t BufferBytes = 1 << 20;
constexpr std::int64_t WriteBackLagBytes = 8 << 20;

}  // namespace

TBufferedOutputStream::TBufferedOutputStream(int Fd, std::string Name)
    : FFd(Fd), FName(std::move(Name)), FBuffer(BufferBytes) {}

TBufferedOutputStream::~TBufferedOutputStream() {
  platform::SecureZero(FBuffer.data(), FBuffer.size());
}

std::int64_t TBufferedOutputStream::Read(void* Buffer, std::int64_t Count) {
  Flush();
  ssize_t Result = read(FFd, Buffer, static_cast<std::size_t>(Count));
  if (Result < 0) Fail("cannot read");
  FFileOffset += Result;
  return Result;
}

std::int64_t TBufferedOutputStream::Write(const void* Buffer, std::int64_t Count) {
  const auto* Data = static_cast<const std::uint8_t*>(Buffer);
  auto Size = static_cast<std::size_t>(Count);
  if (FPending + Size > FBuffer.size()) Flush();
  if (Size >= FBuffer.size()) {
    WriteThrough(Data, Size);
    FFileOffset += Count;
  } else {
    std::memcpy(FBuffer.data() + FPending, Data, Size);
    FPending += Size;
  }
  return Count;
}

std::int64_t TBufferedOutputStream::Seek(std::int64_t Offset, TSeekOrigin Origin) {
  if (Origin == TSeekOrigin::soCurrent && Offset == 0)
    return FFileOffset + static_cast<std::int64_t>(FPending);
  Flush();
  int Whence = Origin == TSeekOrigin::soBeginning ? SEEK_SET
               : Origin == TSeekOrigin::soCurrent ? SEEK_CUR
                                                  : SEEK_END;
  off_t Result = lseek(FFd, Offset, Whence);
  if (Result < 0) Fail("cannot seek in");
  FFileOffset = Result;
  return Result;
}

std::int64_t TBufferedOutputStream::Size() {
  Flush();
  struct stat Status {};
  if (fstat(FFd, &Status) != 0) Fail("cannot read the size of");
  return Status.st_size;
}

void TBufferedOutputStream::SetSize(std::int64_t NewSize) {
  Flush();
  if (ftruncate(FFd, NewSize) != 0) Fail("cannot set the size of");
}

void TBufferedOutputStream::Flush() {
  if (FPending == 0) return;
  WriteThrough(FBuffer.data(), FPending);
  StartWriteBack(FFileOffset, FPending);
  FFileOffset += static_cast<std::int64_t>(FPending);
  FPending = 0;
}

// Starts writing the range to the disk and waits for a range written a while ago, so that the
// disk keeps pace and a final fsync has little left to do.
void TBufferedOutputStream::StartWriteBack(std::int64_t Offset, std::size_t Count) {
  sync_file_range(FFd, Offset, static_cast<off_t>(Count), SYNC_FILE_RANGE_WRITE);
  if (Offset >= WriteBackLagBytes)
    sync_file_range(FFd, Offset - WriteBackLagBytes, static_cast<off_t>(Count),
                    SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE |
                        SYNC_FILE_RANGE_WAIT_AFTER);
}

void TBufferedOutputStream::WriteThrough(const std::uint8_t* Data, std::size_t Count) {
  while (Count > 0) {
    ssize_t Written = write(FFd, Data, Count);
    if (Written < 0 && errno == EINTR) continue;
    if (Written == 0) errno = EIO;
    if (Written <= 0) Fail("cannot write");
    Data += Written;
    Count -= static_cast<std::size_t>(Written);
  }
}

void TBufferedOutputStream::Fail(const char* What) const {
  throw std::runtime_error(std::string(What) + " '" + FName + "': " + std::strerror(errno));
}
