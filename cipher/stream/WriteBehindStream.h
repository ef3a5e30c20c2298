#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "cipher/stream/Stream.h"

// Writes to an open file (not owned) in large pieces on a thread of its own, some pieces behind
// the writer, while a thread of its own starts the disk's writeback every few MiB, so that small
// writes cost no system call, no writer waits for the disk, and a final sync has little left to
// do. WriteAt writes straight to the file, from any thread. Flush before relying on the content;
// failures raise EFileIoError. The buffers are zeroed when released, and what was not flushed is
// dropped.
class TWriteBehindStream : public TStream {
 public:
  struct TCapacity {
    std::size_t Buffers = 4;  // at least 2
    std::size_t BufferBytes = 1 << 20;
  };

  TWriteBehindStream(int Handle, std::u16string FileName) : TWriteBehindStream(Handle, std::move(FileName), {}) {}
  TWriteBehindStream(int Handle, std::u16string FileName, TCapacity Capacity);
  ~TWriteBehindStream() override;
  TWriteBehindStream(const TWriteBehindStream&) = delete;
  TWriteBehindStream& operator=(const TWriteBehindStream&) = delete;

  std::int64_t Read(void* Buffer, std::int64_t Count) override;
  std::int64_t Write(const void* Buffer, std::int64_t Count) override;
  std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;
  std::int64_t Size() override;
  void SetSize(std::int64_t NewSize) override;
  // Returns when everything written so far is in the file (not necessarily on the disk).
  void Flush();
  // Count bytes at Offset, at once; safe beside the stream's own writing of other offsets.
  void WriteAt(const void* Buffer, std::int64_t Count, std::int64_t Offset);

 private:
  struct TWriteJob {
    std::size_t Buffer = 0;
    std::size_t Count = 0;
    std::int64_t Offset = 0;
  };

  // Queues the filled buffer for the writer and goes on with a free one.
  void Submit();
  void ThrowWriteError() const;
  void WriterLoop();
  // Under FLock: Count more bytes are in the file.
  void NoteWritten(std::int64_t Count);
  void FlusherLoop();
  int WriteJob(const TWriteJob& Job);
  [[noreturn]] void Fail(int Code) const;

  int FHandle;
  std::u16string FFileName;
  std::size_t FBufferBytes;
  std::vector<std::vector<std::uint8_t>> FBuffers;
  std::size_t FFilling = 0;
  std::size_t FPending = 0;
  std::int64_t FOffset = 0;  // where the filling buffer's first byte goes

  std::mutex FLock;
  std::condition_variable FChanged;
  std::deque<std::size_t> FFree;
  std::deque<TWriteJob> FJobs;
  bool FWriting = false;
  bool FStopping = false;
  int FWriteError = 0;
  std::int64_t FWrittenBytes = 0;
  std::int64_t FWriteBackStarted = 0;  // FWrittenBytes when the writeback was last started
  std::thread FWriter;
  std::thread FFlusher;
};
