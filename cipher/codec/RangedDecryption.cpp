#include "cipher/codec/RangedDecryption.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "cipher/stream/FileErrorMessage.h"
#include "platform/PositionalIo.h"

namespace {

constexpr std::int64_t BlockBytes = 16;
// Read, deciphered and written while it is in the core's cache.
constexpr std::int64_t PieceBytes = 128 * 1024;

// The workers' threads, each with a block codec of its own, made first; joined and burnt when
// they go, after the work was told to stop (which the threads of a complete work no longer ask).
class TWorkerThreads {
 public:
  TWorkerThreads(TRangeWork& Work, IBlockCipher& Cipher, TSymetricKey& Key) : FWork(Work) {
    try {
      for (unsigned i = 0; i < Work.Plan().Workers; ++i) FCodecs.push_back(Cipher.MakeBlockCodec(Key));
    } catch (...) {
      Burn();
      throw;
    }
  }
  TWorkerThreads(const TWorkerThreads&) = delete;
  TWorkerThreads& operator=(const TWorkerThreads&) = delete;
  ~TWorkerThreads() {
    FWork.Stop();
    for (std::thread& Thread : FThreads) Thread.join();
    Burn();
  }

  const IBlockCodec& Codec(std::size_t Index) const { return *FCodecs[Index]; }

  // Runs Body with each codec on a thread of its own.
  template <typename Body>
  void Start(const Body& Run) {
    for (const std::shared_ptr<IBlockCodec>& Each : FCodecs) {
      IBlockCodec& Codec = *Each;
      FWork.Join();
      try {
        FThreads.emplace_back([this, &Codec, Run] {
          Run(Codec);
          FWork.Leave();
        });
      } catch (...) {
        FWork.Leave();
        throw;
      }
    }
  }

 private:
  void Burn() {
    for (auto& Codec : FCodecs) Codec->Burn();
  }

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
  const std::int64_t BodyBytes = Blocks * BlockBytes;
  TRangeWork Work(PlanRanges(BodyBytes, Workers, FTuning.RangeBytes), BodyBytes);
  bool Stopped = false;
  {
    TWorkerThreads Threads(Work, FCipher, FKey);
    if (MapsOutput(Work.Plan().Workers, Threads.Codec(0))) FOutput.MapForWriteAt(BodyBytes);
    Threads.Start([this, &Work](IBlockCodec& Codec) { DecipherRanges(Work, Codec); });
    Stopped = Work.ReportProgress(Progress);
  }
  Work.RethrowFailure();
  if (Work.InputShort()) return TRangedResult::rrInputShort;
  return Stopped ? TRangedResult::rrStopped : TRangedResult::rrComplete;
}

bool TRangedDecryption::MapsOutput(unsigned Workers, const IBlockCodec& Codec) const {
  if (FTuning.MappedFromWorkers == 0 || Workers < FTuning.MappedFromWorkers) return false;
  return !FTuning.MappedForParallelOnly || Codec.ParallelBlocks() > 1;
}

void TRangedDecryption::DecipherRanges(TRangeWork& Work, IBlockCodec& Codec) {
  try {
    TWipedBuffer Buffer(static_cast<std::size_t>(BlockBytes + std::min(PieceBytes, Work.Plan().RangeBytes)));
    for (std::int64_t From = 0, Bytes = 0; Work.Take(From, Bytes);) {
      if (!DecipherRange(From, Bytes, Codec, Buffer)) return Work.Fail(nullptr);
      Work.Done(Bytes);
    }
  } catch (...) {
    Work.Fail(std::current_exception());
  }
}

bool TRangedDecryption::DecipherRange(std::int64_t From, std::int64_t Bytes, IBlockCodec& Codec, TWipedBuffer& Buffer) {
  std::uint8_t* Cv = Buffer.Data();
  std::uint8_t* Piece = Cv + BlockBytes;
  Buffer.Used(BlockBytes);
  if (From == 0)
    std::memcpy(Cv, FFirstCv, BlockBytes);
  else if (!ReadBody(Cv, BlockBytes, From - BlockBytes))
    return false;
  for (std::int64_t Done = 0, Count = 0; Done < Bytes; Done += Count) {
    Count = std::min(PieceBytes, Bytes - Done);
    if (!ReadBody(Piece, Count, From + Done)) return false;
    Buffer.Used(static_cast<std::size_t>(BlockBytes + Count));
    Codec.DecryptCBC(Cv, Piece, Piece, static_cast<std::size_t>(Count / BlockBytes));
    FOutput.WriteAt(Piece, Count, From + Done);
  }
  return true;
}

bool TRangedDecryption::ReadBody(std::uint8_t* Buffer, std::int64_t Count, std::int64_t From) {
  const platform::TIoResult Got = platform::ReadAt(FInput, Buffer, Count, FBodyOffset + From);
  if (Got.Error != 0) RaiseReadError(FInputName, Got.Error);
  return Got.Value == Count;
}
