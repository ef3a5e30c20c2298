#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "cipher/stream/Stream.h"
#include "cipher/stream/WipedBuffer.h"
#include "platform/MappedOutput.h"

// Writes to an open file (not owned) in large pieces on a thread of its own, some pieces behind
// the writer, while a thread of its own starts the disk's writeback every few MiB, so that small
// writes cost no system call, no writer waits for the disk, and a final sync has little left to
// do. Each thread starts when first needed: what one buffer holds is written by Flush itself.
// WriteAt writes straight to the file, from any thread. Flush before relying on the content;
// failures raise EFileIoError. The buffers are allocated when first filled and zeroed when
// released as far as they were used; what was not flushed is dropped.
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
  // Gives the file Size bytes, with their disk space, and lets WriteAt write into them through a
  // mapping, so that writers on several threads do not take turns on the file's lock.
  void MapForWriteAt(std::int64_t Size);

 private:
  struct TWriteJob {
    std::size_t Buffer = 0;
    std::size_t Count = 0;
    std::int64_t Offset = 0;
  };

  // Queues the filled buffer for the writer, started when first needed, and goes on with a free one.
  void Submit();
  // Without a writer: writes the filling buffer itself.
  void WriteFilling();
  void ThrowWriteError() const;
  void WriterLoop();
  // Under FLock: Count more bytes are in the file.
  void NoteWritten(std::int64_t Count);
  void FlusherLoop();
  int WriteJob(const TWriteJob& Job);
  [[noreturn]] void Fail(int Code) const;

  int FHandle;
  std::u16string FFileName;
  platform::MappedOutput FMapped;
  bool FWritesMapped = false;
  std::size_t FBufferBytes;
  std::vector<TWipedBuffer> FBuffers;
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
