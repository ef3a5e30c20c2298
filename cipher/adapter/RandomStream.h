#pragma once
#include <cstdint>
#include <mutex>

#include "cipher/stream/MemoryStream.h"
#include "cipher/stream/Stream.h"

// The process-wide source of nonce bytes: a read-only stream over a 64-bit linear congruential
// generator, seeded once from the operating system's random source. Reads are locked, so the
// codec may run on a worker thread.
class TRandomStream : public TStream {
 public:
  // The process-wide instance, created and seeded on first use.
  static TRandomStream* Instance();

  // Randomize, then becomes the process-wide instance if there is none yet.
  TRandomStream();
  TRandomStream(const TRandomStream&) = delete;
  TRandomStream& operator=(const TRandomStream&) = delete;
  ~TRandomStream() override;

  // Reseeds from the operating system; a high-resolution counter when that fails.
  void Randomize();

  std::int64_t Read(void* Buffer, std::int64_t Count) override;
  std::int64_t Write(const void* Buffer, std::int64_t Count) override;
  std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;
  std::int64_t Size() override;
  void SetSize(std::int64_t NewSize) override;

  std::uint64_t Seed();
  // The next 8 bytes read are Value's own, lowest-order first.
  void SetSeed(std::uint64_t Value);

 private:
  void AdvanceState();

  std::mutex FLock;
  std::uint64_t FValue = 0;
  std::uint64_t FBuffer = 0;
  std::int32_t FAvail = 0;
};

// Fills the whole content from the nonce source; an empty stream is left alone.
void FillWithRandom(TMemoryStream& Stream);
