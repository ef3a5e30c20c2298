#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "cipher/Stream.h"

// Writes to an open descriptor (not owned) in large pieces on a thread of its own, so that the
// codec's small writes cost no system call and the codec need not wait for the disk. Flush before
// relying on the content; the buffers are zeroed when the stream is released, and what was not
// flushed then is dropped.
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
    const std::uint8_t* Data = nullptr;
    std::size_t Count = 0;
    std::int64_t Offset = 0;
  };

  // Hands the filled buffer to the writer and goes on with the other one.
  void Submit();
  void WaitForWriter(std::unique_lock<std::mutex>& Lock);
  void WriterLoop();
  int WriteJob(const TWriteJob& Job);
  [[noreturn]] void Fail(const char* What, int Error) const;

  int FFd;
  std::string FName;
  std::vector<std::uint8_t> FBuffers[2];
  int FFilling = 0;
  std::size_t FPending = 0;
  std::int64_t FOffset = 0;  // where the filling buffer's first byte goes

  std::mutex FLock;
  std::condition_variable FChanged;
  TWriteJob FJob;
  bool FHasJob = false;
  bool FStopping = false;
  int FWriteError = 0;
  std::thread FWriter;
};
