/*
 * Write gathers bytes in the filling buffer; Submit turns a full one into a job stamped with its
 * file offset, and WriterLoop writes jobs in queue order and returns their buffers through FFree.
 * Read, Size, SetSize and any Seek that is more than a position query flush first, so they meet
 * the file with nothing pending. FLock guards the queues, flags and byte counters, and callers,
 * writer and flusher all wait on FChanged, each with its own condition. FPending and FOffset are
 * unguarded, so apart from WriteAt the stream is for one thread at a time.
 */
#include "cipher/stream/WriteBehindStream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "cipher/stream/FileErrorMessage.h"
#include "platform/PositionalIo.h"

namespace {

// Written bytes between two starts of the disk's writeback.
constexpr std::int64_t WriteBackStep = 8 << 20;

}  // namespace

TWriteBehindStream::TWriteBehindStream(int Handle, std::u16string FileName, TCapacity Capacity)
    : FHandle(Handle),
      FFileName(std::move(FileName)),
      FBufferBytes(Capacity.BufferBytes),
      FBuffers(std::max<std::size_t>(Capacity.Buffers, 2)) {
  // Buffer 0 is filled first, so of four buffers 1, 2 and 3 start out free.
  for (std::size_t Index = 0; Index < FBuffers.size(); ++Index)
    if (Index != FFilling) FFree.push_back(Index);
}

TWriteBehindStream::~TWriteBehindStream() {
  {
    std::lock_guard<std::mutex> Guard(FLock);
    FJobs.clear();
    FStopping = true;
  }
  FChanged.notify_all();
  // The writer is joined first because its last NoteWritten may still start the flusher.
  if (FWriter.joinable()) FWriter.join();
  if (FFlusher.joinable()) FFlusher.join();
}

std::int64_t TWriteBehindStream::Read(void* Buffer, std::int64_t Count) {
  Flush();
  const platform::TIoResult Got = platform::ReadAt(FHandle, Buffer, Count, FOffset);
  if (Got.Error != 0) Fail(Got.Error);
  FOffset += Got.Value;
  return Got.Value;
}

// With empty 1 MiB buffers, 2.5 MiB submits two of them and leaves 0.5 MiB pending. A full buffer
// is submitted at once, so the next piece has room.
std::int64_t TWriteBehindStream::Write(const void* Buffer, std::int64_t Count) {
  const auto* Data = static_cast<const std::uint8_t*>(Buffer);
  auto Left = static_cast<std::size_t>(std::max<std::int64_t>(Count, 0));
  while (Left > 0) {
    const std::size_t Piece = std::min(Left, FBufferBytes - FPending);
    TWipedBuffer& Filling = FBuffers[FFilling];
    if (Filling.Data() == nullptr) Filling = TWipedBuffer(FBufferBytes);
    std::memcpy(Filling.Data() + FPending, Data, Piece);
    FPending += Piece;
    Filling.Used(FPending);
    Data += Piece;
    Left -= Piece;
    if (FPending == FBufferBytes) Submit();
  }
  return Count;
}

// Call this before other threads use WriteAt, which reads FWritesMapped without the lock.
void TWriteBehindStream::MapForWriteAt(std::int64_t Size) {
  if (const int Error = FMapped.Open(FHandle, Size)) Fail(Error);
  FWritesMapped = true;
}

void TWriteBehindStream::WriteAt(const void* Buffer, std::int64_t Count, std::int64_t Offset) {
  const int Error = FWritesMapped ? FMapped.CopyInto(Offset, Buffer, static_cast<std::size_t>(Count))
                                  : platform::WriteAllAt(FHandle, Buffer, Count, Offset).Error;
  if (Error) Fail(Error);
  // The lock covers only the counting, so the writes themselves can overlap.
  std::lock_guard<std::mutex> Guard(FLock);
  NoteWritten(Count);
}

void TWriteBehindStream::NoteWritten(std::int64_t Count) {
  FWrittenBytes += Count;
  if (FWrittenBytes - FWriteBackStarted < WriteBackStep) return;
  // Holding FLock keeps two writing threads from both starting the flusher.
  if (!FFlusher.joinable()) FFlusher = std::thread([this] { FlusherLoop(); });
  FChanged.notify_all();
}

void TWriteBehindStream::FlusherLoop() {
  std::unique_lock<std::mutex> Lock(FLock);
  for (;;) {
    FChanged.wait(Lock, [this] { return FStopping || FWrittenBytes - FWriteBackStarted >= WriteBackStep; });
    if (FStopping) return;
    // Set before unlocking, so that bytes written during the call below count towards the next
    // start.
    FWriteBackStarted = FWrittenBytes;
    Lock.unlock();
    platform::StartWriteBack(FHandle, 0, 0);
    Lock.lock();
  }
}

std::int64_t TWriteBehindStream::Seek(std::int64_t Offset, TSeekOrigin Origin) {
  // The logical position; Flush moves FPending into FOffset and so leaves this sum unchanged.
  const std::int64_t Position = FOffset + static_cast<std::int64_t>(FPending);
  if (Origin == TSeekOrigin::soCurrent && Offset == 0) return Position;
  Flush();
  const std::int64_t Target = Origin == TSeekOrigin::soBeginning ? Offset
                              : Origin == TSeekOrigin::soCurrent ? Position + Offset
                                                                 : Size() + Offset;
  if (Target < 0) Fail(EINVAL);
  FOffset = Target;
  return Target;
}

std::int64_t TWriteBehindStream::Size() {
  Flush();
  const platform::TIoResult Result = platform::HandleSize(FHandle);
  if (Result.Error != 0) Fail(Result.Error);
  return Result.Value;
}

void TWriteBehindStream::SetSize(std::int64_t NewSize) {
  Flush();
  if (const int Error = platform::SetHandleSize(FHandle, NewSize)) Fail(Error);
}

void TWriteBehindStream::Flush() {
  if (!FWriter.joinable()) return WriteFilling();
  Submit();
  std::unique_lock<std::mutex> Lock(FLock);
  // A job leaves FJobs before it is written, so FWriting is needed to cover the one in progress.
  FChanged.wait(Lock, [this] { return FJobs.empty() && !FWriting; });
  ThrowWriteError();
}

void TWriteBehindStream::WriteFilling() {
  if (FPending == 0) return;
  const auto Count = static_cast<std::int64_t>(FPending);
  // On failure FPending and FOffset stay as they are, so the next Flush tries the same bytes
  // again.
  if (const int Error = platform::WriteAllAt(FHandle, FBuffers[FFilling].Data(), Count, FOffset).Error) Fail(Error);
  {
    std::lock_guard<std::mutex> Guard(FLock);
    NoteWritten(Count);
  }
  FOffset += Count;
  FPending = 0;
}

void TWriteBehindStream::Submit() {
  if (FPending == 0) return;
  {
    std::unique_lock<std::mutex> Lock(FLock);
    ThrowWriteError();
    if (!FWriter.joinable()) FWriter = std::thread([this] { WriterLoop(); });
    FJobs.push_back({FFilling, FPending, FOffset});
    FChanged.notify_all();
    // Waits while all other buffers are queued or being written, which bounds the memory however
    // slow the disk is.
    FChanged.wait(Lock, [this] { return !FFree.empty(); });
    FFilling = FFree.front();
    FFree.pop_front();
  }
  FOffset += static_cast<std::int64_t>(FPending);
  FPending = 0;
}

// Call with FLock held. The error is never cleared, so after one failed job later flushes keep
// raising it.
void TWriteBehindStream::ThrowWriteError() const {
  if (FWriteError) Fail(FWriteError);
}

void TWriteBehindStream::WriterLoop() {
  std::unique_lock<std::mutex> Lock(FLock);
  for (;;) {
    FChanged.wait(Lock, [this] { return !FJobs.empty() || FStopping; });
    if (FJobs.empty()) return;
    const TWriteJob Job = FJobs.front();
    FJobs.pop_front();
    FWriting = true;
    // After a failure the remaining jobs are not written, but their buffers still go back to
    // FFree, or Submit could wait forever.
    const bool Failed = FWriteError != 0;
    Lock.unlock();
    const int Error = Failed ? 0 : WriteJob(Job);
    Lock.lock();
    if (Error) FWriteError = Error;
    if (!Error && !Failed) NoteWritten(static_cast<std::int64_t>(Job.Count));
    FWriting = false;
    FFree.push_back(Job.Buffer);
    FChanged.notify_all();
  }
}

// Runs without FLock: the job's buffer is neither free nor filling, so only the writer touches it.
int TWriteBehindStream::WriteJob(const TWriteJob& Job) {
  const auto Count = static_cast<std::int64_t>(Job.Count);
  return platform::WriteAllAt(FHandle, FBuffers[Job.Buffer].Data(), Count, Job.Offset).Error;
}

void TWriteBehindStream::Fail(int Code) const { RaiseWriteError(FFileName, Code); }
