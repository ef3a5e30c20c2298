#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "cipher/stream/Stream.h"

// Writes to an open descriptor (not owned) in large pieces on a thread of its own, some pieces
// behind the codec, and brings them to the disk every few MiB, so that the codec's small writes
// cost no system call, the codec need not wait for the disk, and a final fsync has little left to
// do. Flush before relying on the content; the buffers are zeroed when the stream is released,
// and what was not flushed then is dropped.
class TBufferedOutputStream : public TStream {
 public:
  TBufferedOutputStream(int Fd, std::string Name);
  ~TBufferedOutputStream() override;
  TBufferedOutputStream(const TBufferedOutputStream&) = delete;
  TBufferedOutputStream& operator=(const TBufferedOutputStream&) = delete;

  std::int64_t Read(void* Buffer, std::int64_t Count) override;
  std::int64_t Write(const void* Buffer, std::int64_t Count) override;
  std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;
  std::int64_t Size() override;
  void SetSize(std::int64_t NewSize) override;
  // Returns when everything written so far is in the file (not necessarily on the disk).
  void Flush();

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
  int WriteJob(const TWriteJob& Job);
  [[noreturn]] void Fail(const char* What, int Error) const;

  int FFd;
  std::string FName;
  std::vector<std::vector<std::uint8_t>> FBuffers;
  std::size_t FFilling = 0;
  std::size_t FPending = 0;
  std::int64_t FOffset = 0;         // where the filling buffer's first byte goes
  std::int64_t FUnsyncedBytes = 0;  // of the writer

  std::mutex FLock;
  std::condition_variable FChanged;
  std::deque<std::size_t> FFree;
  std::deque<TWriteJob> FJobs;
  bool FWriting = false;
  bool FStopping = false;
  int FWriteError = 0;
  std::thread FWriter;
};
