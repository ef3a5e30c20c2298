/*
 * Deciphers the CBC body of a file on several threads, each reading, deciphering and writing
 * ranges at their own offsets. This works because a CBC block needs only the ciphertext block
 * before it, which can be read from the input whatever the other threads have done. Run plans the
 * ranges, starts the threads and reports progress on the calling thread; DecipherRanges is the
 * loop of one worker and DecipherRange does one range in pieces. Exceptions and short input travel
 * through TRangeWork back to Run.
 */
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

// The workers' threads, each with a block codec of its own; joined and burnt when they go, after
// the work was told to stop (which the threads of a complete work no longer ask).
class TWorkerThreads {
 public:
  explicit TWorkerThreads(TRangeWork& Work) : FWork(Work) {}
  TWorkerThreads(const TWorkerThreads&) = delete;
  TWorkerThreads& operator=(const TWorkerThreads&) = delete;
  ~TWorkerThreads() {
    FWork.Stop();
    // The threads are joined before any codec is burnt, since a running one may still be
    // deciphering with it.
    for (std::thread& Thread : FThreads) Thread.join();
    for (auto& Codec : FCodecs) Codec->Burn();
  }

  template <typename Body>
  void Start(std::shared_ptr<IBlockCodec> Codec, Body&& Run) {
    FCodecs.push_back(std::move(Codec));
    // Refers to the codec itself, not to the vector's element, so it stays valid when later calls
    // make the vector grow.
    IBlockCodec& Runs = *FCodecs.back();
    // Counted before the thread exists: otherwise ReportProgress could see no one running and
    // return before the workers had begun. If the thread cannot be created, the count is taken
    // back.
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
  const std::int64_t BodyBytes = Blocks * BlockBytes;
  TRangeWork Work(PlanRanges(BodyBytes, Workers, FTuning.RangeBytes), BodyBytes);
  // Compares the planned workers, not the requested ones: a small body with few ranges keeps to
  // the write calls.
  if (FTuning.MappedFromWorkers > 0 && Work.Plan().Workers >= FTuning.MappedFromWorkers)
    FOutput.MapForWriteAt(BodyBytes);
  bool Stopped = false;
  {
    // The inner scope ends the threads before the outcome is read below, and also when a later
    // Start raises.
    TWorkerThreads Threads(Work);
    for (unsigned i = 0; i < Work.Plan().Workers; ++i)
      Threads.Start(FCipher.MakeBlockCodec(FKey), [this, &Work](IBlockCodec& Codec) { DecipherRanges(Work, Codec); });
    Stopped = Work.ReportProgress(Progress);
  }
  // A failure takes precedence over a stop by Progress: it is raised even if both happened.
  Work.RethrowFailure();
  if (Work.InputShort()) return TRangedResult::rrInputShort;
  return Stopped ? TRangedResult::rrStopped : TRangedResult::rrComplete;
}

void TRangedDecryption::DecipherRanges(TRangeWork& Work, IBlockCodec& Codec) {
  try {
    // One buffer serves all ranges of the worker: the chaining block in the first 16 bytes, the
    // piece behind it.
    TWipedBuffer Buffer(static_cast<std::size_t>(BlockBytes + std::min(PieceBytes, Work.Plan().RangeBytes)));
    for (std::int64_t From = 0, Bytes = 0; Work.Take(From, Bytes);) {
      if (!DecipherRange(From, Bytes, Codec, Buffer)) return Work.Fail(nullptr);
      Work.Done(Bytes);
    }
  } catch (...) {
    // An exception leaving a thread's function would terminate the process, so it is stored for
    // Run to raise.
    Work.Fail(std::current_exception());
  }
}

bool TRangedDecryption::DecipherRange(std::int64_t From, std::int64_t Bytes, IBlockCodec& Codec, TWipedBuffer& Buffer) {
  std::uint8_t* Cv = Buffer.Data();
  std::uint8_t* Piece = Cv + BlockBytes;
  Buffer.Used(BlockBytes);
  // The first range chains from the caller's vector, any other from the ciphertext block just
  // before it: a range at 327680 reads 16 bytes at 327664. They come from the input, so the
  // previous range need not be finished.
  if (From == 0)
    std::memcpy(Cv, FFirstCv, BlockBytes);
  else if (!ReadBody(Cv, BlockBytes, From - BlockBytes))
    return false;
  for (std::int64_t Done = 0, Count = 0; Done < Bytes; Done += Count) {
    Count = std::min(PieceBytes, Bytes - Done);
    if (!ReadBody(Piece, Count, From + Done)) return false;
    Buffer.Used(static_cast<std::size_t>(BlockBytes + Count));
    // Deciphers in place. Cv is not loaded again between pieces, so the call must leave the
    // piece's last ciphertext block there for the next one.
    Codec.DecryptCBC(Cv, Piece, Piece, static_cast<std::size_t>(Count / BlockBytes));
    FOutput.WriteAt(Piece, Count, From + Done);
  }
  return true;
}

bool TRangedDecryption::ReadBody(std::uint8_t* Buffer, std::int64_t Count, std::int64_t From) {
  const platform::TIoResult Got = platform::ReadAt(FInput, Buffer, Count, FBodyOffset + From);
  if (Got.Error != 0) RaiseReadError(FInputName, Got.Error);
  // Fewer bytes than asked for mean that the input ended early, which is reported as false rather
  // than raised.
  return Got.Value == Count;
}
