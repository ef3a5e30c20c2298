/*
 * Gathers small writes into one of sixteen 1 MiB buffers and hands a full one, with its file
 * offset, to a writer thread that stores it and returns the buffer to the free list. The caller's
 * side alone uses FFilling, FPending and FOffset; the job queue, the free list, the flags and the
 * error are shared under FLock, and FChanged signals both ways. Reading, moving, asking the size
 * and resizing flush first, so they act on a file that holds the earlier writes. An error of the
 * writer is thrown later, on the caller's thread, by Submit or Flush.
 */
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
constexpr std::size_t BufferCount = 16;
constexpr std::int64_t SyncEveryBytes = 32 << 20;

}  // namespace

TBufferedOutputStream::TBufferedOutputStream(int Fd, std::string Name)
    : FFd(Fd), FName(std::move(Name)), FBuffers(BufferCount) {
  for (std::size_t Index = 0; Index < BufferCount; ++Index) {
    FBuffers[Index].resize(BufferBytes);
    // The buffer being filled stays out of the free list, or it would be handed out a second time.
    if (Index != FFilling) FFree.push_back(Index);
  }
  FWriter = std::thread([this] { WriterLoop(); });
}

TBufferedOutputStream::~TBufferedOutputStream() {
  {
    std::lock_guard<std::mutex> Guard(FLock);
    FJobs.clear();
    FStopping = true;
  }
  FChanged.notify_all();
  // The writer may still be reading a buffer, so the zeroing waits until it has ended.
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
    // With 1,048,000 bytes pending, a write of 1,000 is split: 576 fill the buffer, which is
    // submitted, and 424 start the next one.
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
  // A job being written has already left FJobs, so an empty queue alone does not mean that the
  // file is complete.
  FChanged.wait(Lock, [this] { return FJobs.empty() && !FWriting; });
  ThrowWriteError();
}

void TBufferedOutputStream::Submit() {
  if (FPending == 0) return;
  {
    std::unique_lock<std::mutex> Lock(FLock);
    ThrowWriteError();
    FJobs.push_back({FFilling, FPending, FOffset});
    FChanged.notify_all();
    // Waits while the writer holds all the other buffers; it gives them back even after an error,
    // so the wait ends.
    FChanged.wait(Lock, [this] { return !FFree.empty(); });
    FFilling = FFree.front();
    FFree.pop_front();
  }
  FOffset += static_cast<std::int64_t>(FPending);
  FPending = 0;
}

void TBufferedOutputStream::ThrowWriteError() const {
  if (FWriteError) Fail("cannot write", FWriteError);
}

void TBufferedOutputStream::WriterLoop() {
  std::unique_lock<std::mutex> Lock(FLock);
  for (;;) {
    FChanged.wait(Lock, [this] { return !FJobs.empty() || FStopping; });
    if (FJobs.empty()) return;
    TWriteJob Job = FJobs.front();
    FJobs.pop_front();
    FWriting = true;
    bool Failed = FWriteError != 0;
    Lock.unlock();
    // Once a write has failed, later jobs are only taken off the queue, which keeps the first
    // error for the caller.
    int Error = Failed ? 0 : WriteJob(Job);
    Lock.lock();
    if (Error) FWriteError = Error;
    FWriting = false;
    FFree.push_back(Job.Buffer);
    FChanged.notify_all();
  }
}

int TBufferedOutputStream::WriteJob(const TWriteJob& Job) {
  const std::uint8_t* Data = FBuffers[Job.Buffer].data();
  std::size_t Done = 0;
  while (Done < Job.Count) {
    ssize_t Written = pwrite(FFd, Data + Done, Job.Count - Done, Job.Offset + static_cast<std::int64_t>(Done));
    if (Written < 0 && errno == EINTR) continue;
    if (Written < 0) return errno;
    // Without this, a write that makes no progress would be repeated forever.
    if (Written == 0) return EIO;
    Done += static_cast<std::size_t>(Written);
  }
  FUnsyncedBytes += static_cast<std::int64_t>(Job.Count);
  // With full buffers the 32nd job reaches 32 MiB and syncs; a failed sync is reported like a
  // failed write.
  if (FUnsyncedBytes < SyncEveryBytes) return 0;
  FUnsyncedBytes = 0;
  return fdatasync(FFd) == 0 ? 0 : errno;
}

void TBufferedOutputStream::Fail(const char* What, int Error) const {
  throw std::runtime_error(std::string(What) + " '" + FName + "': " + std::strerror(Error));
}
