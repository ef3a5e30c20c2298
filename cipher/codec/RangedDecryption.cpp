#include "cipher/codec/RangedDecryption.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <thread>

#include "cipher/stream/FileErrorText.h"
#include "platform/PositionalIo.h"
#include "platform/SecureZero.h"

namespace {

constexpr std::int64_t BlockBytes = 16;

// The workers' threads, each with a block codec of its own; joined and burnt when they go, after
// the work was told to stop (which the threads of a complete work no longer ask).
class TWorkerThreads {
 public:
  explicit TWorkerThreads(TRangeWork& Work) : FWork(Work) {}
  TWorkerThreads(const TWorkerThreads&) = delete;
  TWorkerThreads& operator=(const TWorkerThreads&) = delete;
  ~TWorkerThreads() {
    FWork.Stop();
    for (std::thread& Thread : FThreads) Thread.join();
    for (auto& Codec : FCodecs) Codec->Burn();
  }

  template <typename Body>
  void Start(std::shared_ptr<IBlockCodec> Codec, Body&& Run) {
    FCodecs.push_back(std::move(Codec));
    auto& Runs = dynamic_cast<ICBCBlockRuns&>(*FCodecs.back());
    FWork.Join();
    try {
      FThreads.emplace_back([this, &Runs, Run] {
        Run(Runs);
        FWork.Leave();
      });
    } catch (...) {
      FWork.Leave();
      throw;
    }
  }

 private:
  TRangeWork& FWork;
  std::vector<std::shared_ptr<IBlockCodec>> FCodecs;
  std::vector<std::thread> FThreads;
};

}  // namespace

TRangedDecryption::TRangedDecryption(IBlockCipher& Cipher, TSymetricKey& Key, int InputHandle, std::u16string InputName,
                                     TWriteBehindStream& Output, const TRangedDecryptionTuning& Tuning)
    : FCipher(Cipher),
      FKey(Key),
      FInput(InputHandle),
      FInputName(std::move(InputName)),
      FOutput(Output),
      FTuning(Tuning) {}

TRangedResult TRangedDecryption::Run(std::int64_t BodyOffset, std::int64_t Blocks, const std::uint8_t* Cv,
                                     unsigned Workers, const TProgress& Progress) {
  FBodyOffset = BodyOffset;
  FFirstCv = Cv;
  TRangeWork Work(PlanRanges(Blocks * BlockBytes, Workers, FTuning.RangeBytes), Blocks * BlockBytes);
  bool Stopped = false;
  {
    TWorkerThreads Threads(Work);
    for (unsigned i = 0; i < Work.Plan().Workers; ++i)
      Threads.Start(FCipher.MakeBlockCodec(FKey), [this, &Work](ICBCBlockRuns& Codec) {
        std::vector<std::uint8_t> Buffer;
        DecipherRanges(Work, Codec, Buffer);
        platform::SecureZero(Buffer.data(), Buffer.size());
      });
    Stopped = Work.ReportProgress(Progress);
  }
  Work.RethrowFailure();
  if (Work.InputShort()) return TRangedResult::rrInputShort;
  return Stopped ? TRangedResult::rrStopped : TRangedResult::rrComplete;
}

void TRangedDecryption::DecipherRanges(TRangeWork& Work, ICBCBlockRuns& Codec, std::vector<std::uint8_t>& Buffer) {
  try {
    Buffer.resize(static_cast<std::size_t>(Work.Plan().RangeBytes + BlockBytes));
    for (std::int64_t From = 0, Bytes = 0; Work.Take(From, Bytes);) {
      if (!DecipherRange(From, Bytes, Codec, Buffer.data())) return Work.Fail(nullptr);
      Work.Done(Bytes);
    }
  } catch (...) {
    Work.Fail(std::current_exception());
  }
}

bool TRangedDecryption::DecipherRange(std::int64_t From, std::int64_t Bytes, ICBCBlockRuns& Codec,
                                      std::uint8_t* Buffer) {
  std::uint8_t* Cipher = Buffer + BlockBytes;
  const bool First = From == 0;
  if (First) std::memcpy(Buffer, FFirstCv, BlockBytes);
  const std::int64_t Wanted = Bytes + (First ? 0 : BlockBytes);
  const std::int64_t Got =
      platform::ReadAt(FInput, First ? Cipher : Buffer, Wanted, FBodyOffset + From - (First ? 0 : BlockBytes));
  if (Got < 0) RaiseReadError(FInputName, errno);
  if (Got < Wanted) return false;
  Codec.DecryptCBC(Buffer, Cipher, Cipher, static_cast<std::size_t>(Bytes / BlockBytes));
  FOutput.WriteAt(Cipher, Bytes, From);
  return true;
}
