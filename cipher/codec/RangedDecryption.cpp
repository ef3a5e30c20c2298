#include "cipher/codec/RangedDecryption.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "cipher/stream/FileErrorText.h"
#include "platform/PositionalIo.h"
#include "platform/SecureZero.h"
#include "platform/UsableCores.h"

namespace {

constexpr std::int64_t BlockBytes = 16;
constexpr std::int64_t MinimumRangeBytes = 64 * 1024;
// What the workers' buffers take together at most, as the serial file path's buffers do.
constexpr std::int64_t BufferBudget = 8 << 20;

// What the workers share: the next range to take, the bytes done, and how the work ended.
struct TSharedWork {
  std::int64_t BodyOffset = 0;
  std::int64_t BodyBytes = 0;
  std::int64_t RangeBytes = 0;
  std::array<std::uint8_t, BlockBytes> FirstCv{};
  std::atomic<std::int64_t> NextRange{0};
  std::atomic<bool> Stop{false};

  std::mutex Lock;
  std::condition_variable Changed;
  std::int64_t Done = 0;
  unsigned Running = 0;
  bool InputShort = false;
  std::exception_ptr Failure;

  void Finish(std::int64_t Bytes) {
    std::lock_guard<std::mutex> Guard(Lock);
    Done += Bytes;
    Changed.notify_all();
  }
  void Fail(std::exception_ptr Error, bool Short) {
    std::lock_guard<std::mutex> Guard(Lock);
    if (!Failure && !InputShort) {
      Failure = std::move(Error);
      InputShort = Short;
    }
    Stop = true;
    Changed.notify_all();
  }
};

}  // namespace

TRangedDecryptionTuning& RangedDecryptionTuning() {
  static TRangedDecryptionTuning Tuning;
  return Tuning;
}

unsigned RangedDecryptionWorkers(std::int64_t CiphertextBytes) {
  const TRangedDecryptionTuning& Tuning = RangedDecryptionTuning();
  if (CiphertextBytes < Tuning.Threshold) return 0;
  // Even on one core a worker beats the serial path, which hands every piece between threads.
  return Tuning.Workers > 0 ? Tuning.Workers : platform::UsableCores();
}

TRangedDecryption::TRangedDecryption(IBlockCipher& Cipher, TSymetricKey& Key, int InputHandle, std::u16string InputName,
                                     TWriteBehindStream& Output)
    : FCipher(Cipher), FKey(Key), FInput(InputHandle), FInputName(std::move(InputName)), FOutput(Output) {}

TRangedResult TRangedDecryption::Run(std::int64_t BodyOffset, std::int64_t Blocks, const std::uint8_t* Cv,
                                     unsigned Workers, const TProgress& Progress) {
  TSharedWork Work;
  Work.BodyOffset = BodyOffset;
  Work.BodyBytes = Blocks * BlockBytes;
  // A few ranges a worker, so that they end together, but none smaller than pays for its calls;
  // the workers' buffers together stay within the budget.
  const std::int64_t Spread = std::max(MinimumRangeBytes, Work.BodyBytes / (4 * std::int64_t{Workers}));
  const std::int64_t Largest = std::min(RangedDecryptionTuning().RangeBytes, BufferBudget / Workers);
  Work.RangeBytes = std::max(BlockBytes, std::min(Spread, Largest) / BlockBytes * BlockBytes);
  std::memcpy(Work.FirstCv.data(), Cv, BlockBytes);
  const std::int64_t Ranges = (Work.BodyBytes + Work.RangeBytes - 1) / Work.RangeBytes;
  Workers = static_cast<unsigned>(std::clamp<std::int64_t>(Ranges, 1, Workers));

  // Each worker reads its range with the ciphertext block before it, deciphers it in place and
  // writes it where it belongs.
  const auto Worker = [this, &Work](IBlockCodec& Codec) {
    std::vector<std::uint8_t> Buffer(static_cast<std::size_t>(Work.RangeBytes + BlockBytes));
    try {
      for (std::int64_t Range; !Work.Stop && (Range = Work.NextRange++) * Work.RangeBytes < Work.BodyBytes;) {
        const std::int64_t From = Range * Work.RangeBytes;
        const std::int64_t Bytes = std::min(Work.RangeBytes, Work.BodyBytes - From);
        std::uint8_t* Cipher = Buffer.data() + BlockBytes;
        const bool First = From == 0;
        if (First) std::memcpy(Buffer.data(), Work.FirstCv.data(), BlockBytes);
        const std::int64_t Wanted = Bytes + (First ? 0 : BlockBytes);
        const std::int64_t Got = platform::ReadAt(FInput, First ? Cipher : Buffer.data(), Wanted,
                                                  Work.BodyOffset + From - (First ? 0 : BlockBytes));
        if (Got < 0) RaiseReadError(FInputName, errno);
        if (Got < Wanted) {
          Work.Fail(nullptr, true);
          break;
        }
        Codec.DecryptCBC(Buffer.data(), Cipher, Cipher, static_cast<std::size_t>(Bytes / BlockBytes));
        FOutput.WriteAt(Cipher, Bytes, From);
        Work.Finish(Bytes);
      }
    } catch (...) {
      Work.Fail(std::current_exception(), false);
    }
    platform::SecureZero(Buffer.data(), Buffer.size());
    std::lock_guard<std::mutex> Guard(Work.Lock);
    --Work.Running;
    Work.Changed.notify_all();
  };

  std::vector<std::shared_ptr<IBlockCodec>> Codecs;
  for (unsigned i = 0; i < Workers; ++i) Codecs.push_back(FCipher.MakeBlockCodec(FKey));
  std::vector<std::thread> Threads;
  const auto JoinAll = [&] {
    for (std::thread& Thread : Threads) Thread.join();
  };
  try {
    for (unsigned i = 0; i < Workers; ++i) {
      {
        std::lock_guard<std::mutex> Guard(Work.Lock);
        ++Work.Running;
      }
      Threads.emplace_back(Worker, std::ref(*Codecs[i]));
    }
  } catch (...) {
    Work.Stop = true;
    JoinAll();
    throw;
  }

  std::unique_lock<std::mutex> Lock(Work.Lock);
  std::int64_t Reported = 0;
  bool Stopped = false;
  while (Work.Running > 0) {
    Work.Changed.wait(Lock, [&] { return Work.Running == 0 || Work.Done != Reported; });
    if (Work.Done == Reported) continue;
    Reported = Work.Done;
    if (Stopped || Work.Stop) continue;
    Lock.unlock();
    try {
      Stopped = !Progress(Reported);
    } catch (...) {
      Work.Fail(std::current_exception(), false);
    }
    if (Stopped) Work.Stop = true;
    Lock.lock();
  }
  Lock.unlock();
  JoinAll();
  for (auto& Codec : Codecs) Codec->Burn();
  platform::SecureZero(Work.FirstCv.data(), Work.FirstCv.size());
  if (Work.Failure) std::rethrow_exception(Work.Failure);
  if (Work.InputShort) return TRangedResult::rrInputShort;
  return Stopped ? TRangedResult::rrStopped : TRangedResult::rrComplete;
}
