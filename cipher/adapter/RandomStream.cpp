/*
 * Produces nonce bytes from a 64-bit generator state that is handed out eight bytes at a time.
 * FValue is the state, FBuffer the part of it not yet read, and FAvail the number of bytes left
 * there; FLock guards all three. InstanceLock separately guards the pointer to the process-wide
 * instance, which the constructor and destructor maintain themselves.
 */
#include "cipher/adapter/RandomStream.h"

#include <algorithm>

#include "platform/HighResolutionCounter.h"
#include "platform/SystemRandom.h"

namespace {

std::mutex InstanceLock;
TRandomStream* Current = nullptr;

constexpr std::uint64_t Multiplier = 6364136223846793005u;

}  // namespace

TRandomStream* TRandomStream::Instance() {
  {
    std::lock_guard lock(InstanceLock);
    if (Current) return Current;
  }
  // Lives until the process ends; a stream made meanwhile by another thread wins.
  auto* fresh = new TRandomStream;
  // The constructor takes InstanceLock itself, and std::mutex is not recursive, so the object is
  // built outside the lock and the winner is read afterwards.
  TRandomStream* winner = nullptr;
  {
    std::lock_guard lock(InstanceLock);
    winner = Current;
  }
  // Also outside the lock, because the destructor takes it; the loser is not Current, so the
  // pointer stays.
  if (winner != fresh) delete fresh;
  return winner;
}

TRandomStream::TRandomStream() {
  Randomize();  // before others can reach it as the instance
  std::lock_guard lock(InstanceLock);
  if (!Current) Current = this;
}

TRandomStream::~TRandomStream() {
  std::lock_guard lock(InstanceLock);
  if (Current == this) Current = nullptr;
}

void TRandomStream::Randomize() {
  std::uint8_t bytes[8];
  std::uint64_t seed = 0;
  if (platform::FillSystemRandom(bytes, sizeof bytes)) {
    // Assembles the bytes lowest-order first, whatever the byte order of the machine.
    for (int i = 7; i >= 0; --i) seed = seed << 8 | bytes[i];
  } else {
    seed = platform::HighResolutionCounter();
  }
  std::lock_guard lock(FLock);
  FValue = seed;
  // Steps once so that the seed itself is not the first output.
  AdvanceState();
}

void TRandomStream::AdvanceState() {
  // Unsigned arithmetic wraps modulo 2^64, which is the modulus of the generator.
  FValue = FValue * Multiplier + 1;
  FBuffer = FValue;
  FAvail = 8;
}

std::int64_t TRandomStream::Read(void* Buffer, std::int64_t Count) {
  if (Count <= 0) return 0;
  std::lock_guard lock(FLock);
  auto* out = static_cast<std::uint8_t*>(Buffer);
  // Reading 3 bytes leaves FAvail at 5; a following read of 8 takes those 5, advances the state
  // and takes 3 from the new value.
  for (std::int64_t missing = Count; missing > 0;) {
    const std::int32_t n = static_cast<std::int32_t>(std::min<std::int64_t>(FAvail, missing));
    for (std::int32_t i = 0; i < n; ++i) *out++ = static_cast<std::uint8_t>(FBuffer >> (8 * i));
    missing -= n;
    FAvail -= n;
    if (FAvail > 0) {
      // Reached only with bytes left, so n is at most 7 and the shift stays below 64 bits.
      FBuffer >>= 8 * n;
    } else {
      AdvanceState();
    }
  }
  return Count;
}

// Drops the data but reports it all as written.
std::int64_t TRandomStream::Write(const void*, std::int64_t Count) { return Count; }

std::int64_t TRandomStream::Seek(std::int64_t, TSeekOrigin) { return 0; }

std::int64_t TRandomStream::Size() { return 0; }

void TRandomStream::SetSize(std::int64_t) {}

// Returns the whole current state, even when some of its bytes have already been read.
std::uint64_t TRandomStream::Seed() {
  std::lock_guard lock(FLock);
  return FValue;
}

void TRandomStream::SetSeed(std::uint64_t Value) {
  std::lock_guard lock(FLock);
  FValue = Value;
  FBuffer = Value;
  FAvail = 8;
}

void FillWithRandom(TMemoryStream& Stream) {
  if (Stream.ContentSize() > 0) TRandomStream::Instance()->Read(Stream.Memory(), Stream.ContentSize());
}
