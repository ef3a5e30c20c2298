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

// Starts writing the range to the disk and waits for a range written a while ago, so that the
// disk keeps pace and a final fsync has little left to do.
void StartWriteBack(int Fd, std::int64_t Offset, std::size_t Count) {
  sync_file_range(Fd, Offset, static_cast<off_t>(Count), SYNC_FILE_RANGE_WRITE);
  if (Offset >= WriteBackLagBytes)
    sync_file_range(Fd, Offset - WriteBackLagBytes, static_cast<off_t>(Count),
                    SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE |
                        SYNC_FILE_RANGE_WAIT_AFTER);
}

}  // namespace

TBufferedOutputStream::TBufferedOutputStream(int Fd, std::string Name)
    : FFd(Fd),
      FName(std::move(Name)),
      FBuffers{std::vector<std::uint8_t>(BufferBytes), std::vector<std::uint8_t>(BufferBytes)},
      FWriter([this] { WriterLoop(); }) {}

TBufferedOutputStream::~TBufferedOutputStream() {
  {
    std::unique_lock<std::mutex> Lock(FLock);
    WaitForWriter(Lock);
    FStopping = true;
  }
  FChanged.notify_all();
  FWriter.join();
  for (auto& Buffer : FBuffers) platform::SecureZero(Buffer.data(), Buffer.size());
}

std::int64_t TBufferedOutputStream::Read(void* Buffer, std::int64_t Count) {
  Flush();
  ssize_t Result = pread(FFd, Buffer, static_cast<std::size_t>(Count), FOffset);
  if (Result < 0) Fail("cannot read", errno);
  FOffset += Result;
  return Result;
}

std::int64_t TBufferedOutputStream::Write(const void* Buffer, std::int64_t Count) {
  const auto* Data = static_cast<const std::uint8_t*>(Buffer);
  auto Left = static_cast<std::size_t>(Count);
  while (Left > 0) {
    std::size_t Piece = std::min(Left, BufferBytes - FPending);
    std::memcpy(FBuffers[FFilling].data() + FPending, Data, Piece);
    FPending += Piece;
    Data += Piece;
    Left -= Piece;
    if (FPending == BufferBytes) Submit();
  }
  return Count;
}

std::int64_t TBufferedOutputStream::Seek(std::int64_t Offset, TSeekOrigin Origin) {
  std::int64_t Position = FOffset + static_cast<std::int64_t>(FPending);
  if (Origin == TSeekOrigin::soCurrent && Offset == 0) return Position;
  Flush();
  std::int64_t Target = Origin == TSeekOrigin::soBeginning ? Offset
                        : Origin == TSeekOrigin::soCurrent ? Position + Offset
                                                           : Size() + Offset;
  if (Target < 0) Fail("cannot seek in", EINVAL);
  FOffset = Target;
  return Target;
}

std::int64_t TBufferedOutputStream::Size() {
  Flush();
  struct stat Status {};
  if (fstat(FFd, &Status) != 0) Fail("cannot read the size of", errno);
  return Status.st_size;
}

void TBufferedOutputStream::SetSize(std::int64_t NewSize) {
  Flush();
  if (ftruncate(FFd, NewSize) != 0) Fail("cannot set the size of", errno);
}

void TBufferedOutputStream::Flush() {
  Submit();
  std::unique_lock<std::mutex> Lock(FLock);
  WaitForWriter(Lock);
  if (FWriteError) Fail("cannot write", FWriteError);
}

void TBufferedOutputStream::Submit() {
  if (FPending == 0) return;
  {
    std::unique_lock<std::mutex> Lock(FLock);
    WaitForWriter(Lock);
    if (FWriteError) Fail("cannot write", FWriteError);
    FJob = {FBuffers[FFilling].data(), FPending, FOffset};
    FHasJob = true;
  }
  FChanged.notify_all();
  FOffset += static_cast<std::int64_t>(FPending);
  FPending = 0;
  FFilling = 1 - FFilling;
}

void TBufferedOutputStream::WaitForWriter(std::unique_lock<std::mutex>& Lock) {
  FChanged.wait(Lock, [this] { return !FHasJob; });
}

void TBufferedOutputStream::WriterLoop() {
  std::unique_lock<std::mutex> Lock(FLock);
  for (;;) {
    FChanged.wait(Lock, [this] { return FHasJob || FStopping; });
    if (!FHasJob) return;
    TWriteJob Job = FJob;
    Lock.unlock();
    int Error = WriteJob(Job);
    Lock.lock();
    if (Error && !FWriteError) FWriteError = Error;
    FHasJob = false;
    FChanged.notify_all();
  }
}

int TBufferedOutputStream::WriteJob(const TWriteJob& Job) {
  std::size_t Done = 0;
  while (Done < Job.Count) {
    ssize_t Written = pwrite(FFd, Job.Data + Done, Job.Count - Done,
                             Job.Offset + static_cast<std::int64_t>(Done));
    if (Written < 0 && errno == EINTR) continue;
    if (Written < 0) return errno;
    if (Written == 0) return EIO;
    Done += static_cast<std::size_t>(Written);
  }
  StartWriteBack(FFd, Job.Offset, Job.Count);
  return 0;
}

void TBufferedOutputStream::Fail(const char* What, int Error) const {
  throw std::runtime_error(std::string(What) + " '" + FName + "': " + std::strerror(Error));
}
