#include "cipher/codec/SimpleCodec.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <span>
#include <utility>

#include "cipher/adapter/NoncibleDecryptor.h"
#include "cipher/adapter/RandomStream.h"
#include "cipher/adapter/StreamToBlockAdapter.h"
#include "cipher/algorithm/CBCBlockRuns.h"
#include "cipher/algorithm/ControlObject.h"
#include "cipher/codec/CodecError.h"
#include "cipher/codec/OutputCheck.h"
#include "cipher/codec/RangedDecryption.h"
#include "cipher/modes/CBC.h"
#include "cipher/stream/FileErrorText.h"
#include "cipher/stream/FileStream.h"
#include "cipher/stream/MemoryView.h"
#include "cipher/stream/ReadAheadFile.h"
#include "cipher/stream/WriteBehindStream.h"
#include "platform/PositionalIo.h"
#include "platform/ReplacementFile.h"
#include "platform/SecureZero.h"
#include "platform/Utf16.h"

namespace {

constexpr int SaltVolume = 8;

[[noreturn]] void Raise(const char* Text) { throw ECodecError(Text); }

constexpr std::int64_t NonceBytes = 8;
constexpr std::int64_t BlockBytes = 16;
// The smallest file deciphered in ranges: the nonce, one block for the ranges and the last one.
constexpr std::int64_t RangedMinimum = NonceBytes + 2 * BlockBytes;

[[noreturn]] void RaiseInputChanged(const char* Operation, std::int64_t SizeAtStart, std::int64_t BytesRead) {
  throw EInputChangedError(std::string(Operation) + " - Input file changed while it was read.", SizeAtStart, BytesRead);
}

// Compares the bytes read with the input's size at the start.
void CheckWholeInput(const char* Operation, std::int64_t SizeAtStart, std::int64_t BytesRead) {
  if (BytesRead != SizeAtStart) RaiseInputChanged(Operation, SizeAtStart, BytesRead);
}

[[noreturn]] void RaiseInUse(const char* Operation, const char* Problem) {
  throw EOutputInUseError(std::string(Operation) + " - " + Problem);
}

// Runs its action when the scope ends, also on an exception.
template <typename Action>
class TFinally {
 public:
  explicit TFinally(Action Run) : FRun(std::move(Run)) {}
  TFinally(const TFinally&) = delete;
  TFinally& operator=(const TFinally&) = delete;
  ~TFinally() { FRun(); }

 private:
  Action FRun;
};

bool IsUsable(const ICryptoGraphicAlgorithm* Algorithm) {
  return Algorithm != nullptr && !Algorithm->Features().Contains(afNotImplementedYet);
}

}  // namespace

TSimpleCodec::TSimpleCodec(TCodec* CompOwner) : FSender(CompOwner), FCompOwner(CompOwner) {}

TSimpleCodec::~TSimpleCodec() { Burn(true); }

template <typename T>
void TSimpleCodec::SetAlgorithm(std::shared_ptr<T>& Field, std::shared_ptr<T> Value) {
  if (Field == Value) return;
  if (FMode == cmEncrypting || FMode == cmDecrypting)
    Raise("TSimpleCodec.Init - Cannot set Cipher whilst enc/decrypting.");
  if (FMode == cmIdle) Burn(true);
  // A binding made for the old choice must not outlive it, whatever the state.
  FParameterizedStreamCipher.reset();
  Field = std::move(Value);
}

void TSimpleCodec::SetStreamCipher(std::shared_ptr<IStreamCipher> Value) {
  SetAlgorithm(FStreamCipher, std::move(Value));
}
void TSimpleCodec::SetBlockCipher(std::shared_ptr<IBlockCipher> Value) { SetAlgorithm(FBlockCipher, std::move(Value)); }
void TSimpleCodec::SetChainMode(std::shared_ptr<IBlockChainingModel> Value) {
  SetAlgorithm(FChainMode, std::move(Value));
}

void TSimpleCodec::SetAdvancedOptions2(bool Value) {
  if (Value == FAdvancedOptions2) return;
  if (FMode == cmEncrypting || FMode == cmDecrypting)
    Raise("TSimpleCodec.Init - Cannot set Cipher whilst enc/decrypting.");
  Raise("TSimpleCodec.AdvancedOptions2 - Advanced options are not yet available.");
}

std::shared_ptr<IStreamCipher> TSimpleCodec::ParameterizedStreamCipher() {
  if (!FParameterizedStreamCipher && FStreamCipher) {
    FParameterizedStreamCipher = FStreamCipher->BindToSelection(this);
    if (!FParameterizedStreamCipher) FParameterizedStreamCipher = FStreamCipher;
  }
  return FParameterizedStreamCipher;
}

bool TSimpleCodec::isAsymetric() {
  // No public-key cipher exists here; binding still happens as for the key derivation.
  ParameterizedStreamCipher();
  return false;
}

void TSimpleCodec::ClearCounters() {
  FXtextCount = 0;
  FisUserAborted = false;
}

void TSimpleCodec::DropOperation() {
  FParameterizedStreamCipher.reset();
  FEnc.reset();
  FDec.reset();
  FBuffer.Clear();
  if (FOutput == &FDesalination) {
    FDesalination.SetFreshwaterStream(nullptr);
    FDesalination.SetSaltVolume(SaltVolume);
  }
  FOutput = nullptr;
  FisSalting = false;
}

// The encryptor or decryptor refers to the key: it goes first.
void TSimpleCodec::Burn(bool doIncludeBurnKey) {
  DropOperation();
  if (FKey && !doIncludeBurnKey && FMode != cmUnitialized) {
    FMode = cmIdle;
  } else {
    FMode = cmUnitialized;
    BurnKey();
  }
  FPasswordHasher.Burn();
  ClearCounters();
}

void TSimpleCodec::BurnKey() {
  if (FKey) FKey->Burn();
  FKey.reset();
}

void TSimpleCodec::Reset() {
  if (FMode == cmUnitialized) Raise("TSimpleCodec.Init - Reset when not intialized.");
  Burn(false);
}

// ---- key derivation ----

void TSimpleCodec::PrepareInit() {
  if (FMode == cmEncrypting || FMode == cmDecrypting) Reset();
  FMode = cmUnitialized;
  ClearCounters();
  FEnc.reset();
  FDec.reset();
  BurnKey();
  if (!ParameterizedStreamCipher()) Raise("TSimpleCodec.Init - Algorithms not set.");
}

int TSimpleCodec::SeedSizeFor(int PasswordBytes, int& Minimum, int& Maximum) {
  const int Declared = FParameterizedStreamCipher->SeedByteSize();
  if (Declared == -1) return -1;
  std::optional<IntegerRange> Range;
  if (const auto* Control = dynamic_cast<const IControlObject*>(FParameterizedStreamCipher.get()))
    if (const IOperationMetadata* Class = Control->ControlObject()) Range = FindIntegerRange(*Class, u"SeedByteSize");
  if (!Range) {
    Minimum = Maximum = Declared;
    return Declared;
  }
  Minimum = Range->FMin;
  Maximum = Range->FMax;
  return std::max(Minimum, std::min(PasswordBytes, Maximum));
}

void TSimpleCodec::FitHashToSeed(int Minimum, int Maximum) {
  FPasswordHasher.End(FBuffer);
  FPasswordHasher.Burn();
  const std::int64_t DigestLen = FBuffer.ContentSize();
  if (DigestLen == 0) Raise("TSimpleCodec.Init - Hash failed.");
  const std::int64_t Target = std::max<std::int64_t>(Minimum, std::min<std::int64_t>(DigestLen, Maximum));
  if (DigestLen >= Target) {
    FBuffer.SetSize(Target);
    return;
  }
  while (FBuffer.ContentSize() < Target) {
    const std::int64_t Have = FBuffer.ContentSize();
    const std::int64_t Part = std::min(Target - Have, DigestLen);
    FBuffer.SetSize(Have + Part);
    std::memcpy(FBuffer.Memory() + Have, FBuffer.Memory(), static_cast<std::size_t>(Part));
  }
}

void TSimpleCodec::MakeSeed(const std::u16string& Password, const TEncoding& AEncoding, int SeedSize, int Minimum,
                            int Maximum) {
  const int PasswordBytes = static_cast<int>(Password.size() * 2);
  FBuffer.Clear();
  if (SeedSize == -1) return;
  if (SeedSize == PasswordBytes) {
    FBuffer.SetSize(PasswordBytes);
    std::uint8_t* Seed = FBuffer.Memory();
    for (std::size_t i = 0; i < Password.size(); ++i) {
      Seed[2 * i] = static_cast<std::uint8_t>(Password[i] & 0xFF);
      Seed[2 * i + 1] = static_cast<std::uint8_t>(Password[i] >> 8);
    }
    return;
  }
  std::string Bytes = AEncoding ? AEncoding(Password) : AnsiEncoding()(Password);
  FPasswordHasher.UpdateMemory(Bytes.data(), Bytes.size());
  platform::SecureZero(Bytes.data(), Bytes.size());
  FitHashToSeed(Minimum, Maximum);
}

void TSimpleCodec::Init(const std::u16string& Key, const TEncoding& AEncoding) {
  if (Key.empty()) Raise("TSimpleCodec.Init - No password.");
  PrepareInit();
  {
    TFinally Burner([this] {
      FPasswordHasher.Burn();
      FBuffer.Clear();
    });
    int Minimum = 0;
    int Maximum = 0;
    const int SeedSize = SeedSizeFor(static_cast<int>(Key.size() * 2), Minimum, Maximum);
    MakeSeed(Key, AEncoding, SeedSize, Minimum, Maximum);
    FBuffer.SetPosition(0);
    FKey = FParameterizedStreamCipher->GenerateKey(FBuffer);
  }
  // Without a key (no block cipher to make one) the engine stays uninitialized.
  FMode = FKey ? cmIdle : cmUnitialized;
}

void TSimpleCodec::InitFromKey(std::unique_ptr<TSymetricKey> Key) {
  PrepareInit();
  FKey = std::move(Key);
  FMode = FKey ? cmIdle : cmUnitialized;
}

void TSimpleCodec::InitFromStream(TStream& Store) {
  PrepareInit();
  FKey = FParameterizedStreamCipher->LoadKeyFromStream(&Store);
  FMode = FKey ? cmIdle : cmUnitialized;
}

void TSimpleCodec::SaveKeyToStream(TStream& Store) {
  if (FKey && FStreamCipher) FKey->SaveToStream(Store);
}

// ---- operations ----

void TSimpleCodec::CheckAlgorithms(const char* Text) const {
  if (!IsUsable(FStreamCipher.get())) Raise(Text);
  if (FStreamCipher->Features().Contains(afBlockAdapter) &&
      (!IsUsable(FBlockCipher.get()) || !IsUsable(FChainMode.get())))
    Raise(Text);
}

bool TSimpleCodec::NeedsSalt() {
  const TAlgorithmicFeatureSet Features = ParameterizedStreamCipher()->Features();
  return !Features.ContainsAny({afCompressor, afConverter, afDoesNotNeedSalt});
}

void TSimpleCodec::ReportProgress() {
  if (FisUserAborted) return;
  if (FCompOwner != nullptr) FCompOwner->FCountBytes = FXtextCount;
  if (FOnProgress && !FOnProgress(FSender, FXtextCount)) FisUserAborted = true;
}

template <typename Feed>
void TSimpleCodec::FeedPieces(const void* Data, std::int64_t Count, bool Progress, Feed&& FeedPiece) {
  const auto* Next = static_cast<const std::uint8_t*>(Data);
  while (Count > 0) {
    const std::int64_t Piece = std::min(Count, PieceSize);
    TMemoryView View(Next, Piece);
    FeedPiece(View);
    FXtextCount += Piece;
    Next += Piece;
    Count -= Piece;
    if (Count > 0 && Progress) {
      ReportProgress();
      if (FisUserAborted) break;
    }
  }
}

void TSimpleCodec::Begin_EncryptMemory(TStream& CipherText) {
  if (FMode != cmIdle) Raise("TSimpleCodec.Begin_EncryptMemory - Wrong mode.");
  CheckAlgorithms("TSimpleCodec.Begin_EncryptMemory - Algorithms not set.");
  DropOperation();
  FOutput = &CipherText;
  FEnc = ParameterizedStreamCipher()->Start_Encrypt(FKey.get(), CipherText);
  if (!FEnc) Raise("TSimpleCodec.Begin_EncryptMemory - Algorithms not set.");
  FMode = cmEncrypting;
  ClearCounters();
}

void TSimpleCodec::EncryptMemory(const void* Plaintext, std::int64_t PlaintextLen) {
  if (FisUserAborted) return;
  if (FMode != cmEncrypting) Raise("TSimpleCodec.EncryptMemory - Wrong mode.");
  if (FXtextCount == 0 && PlaintextLen > 0 && !FisSalting && NeedsSalt()) {
    std::array<std::uint8_t, SaltVolume> Salt{};
    TFinally Burner([&] {
      platform::SecureZero(Salt.data(), Salt.size());
      FisSalting = false;
    });
    TRandomStream::Instance()->Read(Salt.data(), SaltVolume);
    FisSalting = true;
    EncryptMemory(Salt.data(), SaltVolume);
  }
  FeedPieces(Plaintext, PlaintextLen, !FisSalting, [this](TStream& Piece) { FEnc->Encrypt(Piece); });
}

void TSimpleCodec::FinishOperation() {
  FMode = cmIdle;
  DropOperation();
}

void TSimpleCodec::End_EncryptMemory() {
  if (FMode == cmIdle) return;
  if (FMode != cmEncrypting) Raise("TSimpleCodec.End_EncryptMemory - Wrong mode.");
  if (FisUserAborted) {
    FEnc->Reset();
    FinishOperation();
    return;
  }
  FEnc->End_Encrypt();
  ReportProgress();
  Reset();
}

void TSimpleCodec::Begin_DecryptMemory(TStream& PlainText) {
  if (FMode != cmIdle) Raise("TSimpleCodec.Begin_DecryptMemory - Wrong mode.");
  CheckAlgorithms("TSimpleCodec.Begin_DecryptMemory - Algorithms not set.");
  DropOperation();
  FOutput = &PlainText;
  if (NeedsSalt()) {
    FDesalination.SetFreshwaterStream(&PlainText);
    FDesalination.SetSaltVolume(SaltVolume);
    FOutput = &FDesalination;
  }
  FDec = ParameterizedStreamCipher()->Start_Decrypt(FKey.get(), *FOutput);
  if (!FDec) Raise("TSimpleCodec.Begin_DecryptMemory - Algorithms not set.");
  FMode = cmDecrypting;
  ClearCounters();
}

void TSimpleCodec::DecryptMemory(const void* CipherText, std::int64_t CiphertextLen) {
  if (FisUserAborted) return;
  if (FMode != cmDecrypting) Raise("TSimpleCodec.DecryptMemory - Wrong mode.");
  FeedPieces(CipherText, CiphertextLen, true, [this](TStream& Piece) { FDec->Decrypt(Piece); });
}

void TSimpleCodec::End_DecryptMemory() {
  if (FMode == cmIdle) return;
  if (FMode != cmDecrypting) Raise("TSimpleCodec.End_DecryptMemory - Wrong mode.");
  if (FisUserAborted) {
    FDec->Reset();
    FinishOperation();
    return;
  }
  FDec->End_Decrypt();
  ReportProgress();
  Reset();
}

template <typename Next, typename Feed>
void TSimpleCodec::FeedAll(Next&& NextPiece, Feed&& FeedOp) {
  for (;;) {
    const std::span<const std::uint8_t> Piece = NextPiece();
    if (Piece.empty()) break;
    FeedOp(Piece.data(), static_cast<std::int64_t>(Piece.size()));
    ReportProgress();
    if (FisUserAborted) break;
  }
}

template <typename Begin, typename Feed, typename End>
void TSimpleCodec::TransformStream(TStream& Input, TStream& Output, Begin&& BeginOp, Feed&& FeedOp, End&& EndOp) {
  Input.SetPosition(0);
  const std::int64_t InputSize = Input.Size();
  const std::int64_t ChunkSize = std::clamp<std::int64_t>(InputSize, 1, PieceSize);
  // The output grows by at most the nonce; room made at once spares the copies of growing.
  if (auto* Memory = dynamic_cast<TMemoryStream*>(&Output)) Memory->Reserve(Memory->CurrentPosition() + InputSize + 8);
  BeginOp();
  auto* InputMemory = dynamic_cast<TMemoryStream*>(&Input);  // fed from where its bytes stand
  TMemoryStream Chunk(ChunkSize);
  bool Ended = false;
  FeedAll(
      [&]() -> std::span<const std::uint8_t> {
        if (Ended) return {};
        const std::uint8_t* Data = Chunk.Memory();
        const std::int64_t Got =
            InputMemory ? InputMemory->ReadInPlace(Data, ChunkSize) : Input.Read(Chunk.Memory(), ChunkSize);
        Ended = Got < ChunkSize;
        return {Data, static_cast<std::size_t>(std::max<std::int64_t>(Got, 0))};
      },
      FeedOp);
  EndOp();
}

void TSimpleCodec::EncryptStream(TStream& Plaintext, TStream& CipherText) {
  TransformStream(
      Plaintext, CipherText, [&] { Begin_EncryptMemory(CipherText); },
      [this](const void* Data, std::int64_t Count) { EncryptMemory(Data, Count); }, [this] { End_EncryptMemory(); });
}

void TSimpleCodec::DecryptStream(TStream& Plaintext, TStream& CipherText) {
  TransformStream(
      CipherText, Plaintext, [&] { Begin_DecryptMemory(Plaintext); },
      [this](const void* Data, std::int64_t Count) { DecryptMemory(Data, Count); }, [this] { End_DecryptMemory(); });
}

template <typename Begin, typename Feed, typename End>
void TSimpleCodec::TransformFile(const TOpenFile& Input, const TOpenFile& Output, const char* Operation,
                                 Begin&& BeginOp, Feed&& FeedOp, End&& EndOp) {
  TReadAheadFile Read(Input.Handle, Input.Name);
  // The output is at most a nonce longer than the input: a file read in one piece is written
  // from one buffer.
  TWriteBehindStream::TCapacity Capacity;
  if (Read.Size() < TReadAheadFile::OnePieceLimit) Capacity.BufferBytes = static_cast<std::size_t>(Read.Size() + 64);
  TWriteBehindStream Written(Output.Handle, Output.Name, Capacity);
  BeginOp(Written);
  FeedAll([&Read] { return Read.Next(); }, FeedOp);
  const bool Aborted = FisUserAborted;
  EndOp();
  Written.Flush();
  if (!Aborted) CheckWholeInput(Operation, Read.Size(), Read.BytesRead());
}

void TSimpleCodec::EncryptFile(const TOpenFile& Plaintext, const TOpenFile& CipherText) {
  TransformFile(
      Plaintext, CipherText, "TSimpleCodec.EncryptFile", [this](TStream& Output) { Begin_EncryptMemory(Output); },
      [this](const void* Data, std::int64_t Count) { EncryptMemory(Data, Count); }, [this] { End_EncryptMemory(); });
}

void TSimpleCodec::DecryptFile(const TOpenFile& Plaintext, const TOpenFile& CipherText) {
  const std::int64_t Size = platform::HandleSize(CipherText.Handle);
  if (const unsigned Workers = RangedDecryptionWorkers(FRangedTuning, Size);
      Workers > 0 && Size >= RangedMinimum && HasRangedLayout())
    return DecryptInRanges(Plaintext, CipherText, Size, Workers);
  TransformFile(
      CipherText, Plaintext, "TSimpleCodec.DecryptFile", [this](TStream& Output) { Begin_DecryptMemory(Output); },
      [this](const void* Data, std::int64_t Count) { DecryptMemory(Data, Count); }, [this] { End_DecryptMemory(); });
}

bool TSimpleCodec::HasRangedLayout() const {
  return FMode == cmIdle && dynamic_cast<const TStreamToBlock_Adapter*>(FStreamCipher.get()) &&
         dynamic_cast<const TCBC*>(FChainMode.get()) && IsUsable(FBlockCipher.get()) &&
         FBlockCipher->BlockSize() == 8 * BlockBytes &&
         dynamic_cast<const ICBCBlockRuns*>(FBlockCipher->MakeBlockCodec(*FKey).get());
}

// The nonce, then the CBC blocks but the last on every core, then the last block (or the last
// two with the stealing rule) through the decryptor, resumed after the block before them.
void TSimpleCodec::DecryptInRanges(const TOpenFile& Plaintext, const TOpenFile& CipherText, std::int64_t Size,
                                   unsigned Workers) {
  TWriteBehindStream Written(Plaintext.Handle, Plaintext.Name, {2, 64 * 1024});
  Begin_DecryptMemory(Written);
  auto& Decryptor = dynamic_cast<TNoncibleDecryptor&>(*FDec);
  std::array<std::uint8_t, BlockBytes> Cv{};
  TFinally Burner([&Cv] { platform::SecureZero(Cv.data(), Cv.size()); });
  const auto ReadInput = [&](std::uint8_t* Buffer, std::int64_t Count, std::int64_t Offset) {
    const std::int64_t Got = platform::ReadAt(CipherText.Handle, Buffer, Count, Offset);
    if (Got < 0) RaiseReadError(CipherText.Name, errno);
    return Got;
  };
  const auto GiveUp = [&](std::int64_t BytesRead) {
    FDec->Reset();
    FinishOperation();
    RaiseInputChanged("TSimpleCodec.DecryptFile", Size, BytesRead);
  };
  if (ReadInput(Cv.data(), NonceBytes, 0) < NonceBytes) return GiveUp(platform::HandleSize(CipherText.Handle));
  const std::int64_t Blocks = (Size - NonceBytes) / BlockBytes - 1;
  TRangedDecryption Ranges(*FBlockCipher, *FKey, CipherText.Handle, CipherText.Name, Written, FRangedTuning);
  FXtextCount = NonceBytes;
  TRangedResult Result{};
  try {
    Result = Ranges.Run(NonceBytes, Blocks, Cv.data(), Workers, [this](std::int64_t Done) {
      FXtextCount = NonceBytes + Done;
      ReportProgress();
      return !FisUserAborted;
    });
  } catch (...) {
    // A failed read or write leaves the engine ready for the next operation.
    FDec->Reset();
    FinishOperation();
    throw;
  }
  if (Result == TRangedResult::rrStopped) return End_DecryptMemory();
  if (Result == TRangedResult::rrInputShort) return GiveUp(platform::HandleSize(CipherText.Handle));
  const std::int64_t TailAt = NonceBytes + Blocks * BlockBytes;
  std::array<std::uint8_t, 3 * BlockBytes> Tail{};
  TFinally TailBurner([&Tail] { platform::SecureZero(Tail.data(), Tail.size()); });
  // The block before the tail, the tail, and one byte more that a grown file would have.
  const std::int64_t Wanted = BlockBytes + Size - TailAt + 1;
  const std::int64_t Got = ReadInput(Tail.data(), Wanted, TailAt - BlockBytes);
  if (Got != Wanted - 1) return GiveUp(TailAt - BlockBytes + Got);
  Decryptor.ResumeAfter(Tail.data());
  Written.Seek(TailAt - NonceBytes, TSeekOrigin::soBeginning);
  FXtextCount = TailAt;
  DecryptMemory(Tail.data() + BlockBytes, Size - TailAt);
  End_DecryptMemory();
  Written.Flush();
}

template <typename Transform>
void TSimpleCodec::WriteReplacing(const std::u16string& FileName, const char* Operation, Transform&& Write) {
  FisOutputDiscarded = false;
  platform::ReplacementFile Replacement;
  if (const int Error = Replacement.Open(platform::ToPath(FileName))) {
    if (platform::IsInUseError(Error)) RaiseInUse(Operation, "Output file is in use.");
    RaiseCreateError(FileName, Error);
  }
  const TOpenFile Output{Replacement.Descriptor(), FileName};
  Write(Output);
  if (FisUserAborted) return;
  if (!OutputCheckPasses(FOutputCheck, Output)) {
    FisOutputDiscarded = true;
    return;
  }
  if (const int Error = Replacement.Commit()) {
    if (platform::IsNameTakenError(Error)) RaiseInUse(Operation, "Output file was created meanwhile.");
    RaiseCreateError(FileName, Error);
  }
}

void TSimpleCodec::EncryptFile(const std::u16string& Plaintext_FileName, const std::u16string& CipherText_FileName) {
  if (Plaintext_FileName.empty()) Raise("TSimpleCodec.EncryptFile - plaintext filename parameter was empty.");
  if (CipherText_FileName.empty()) Raise("TSimpleCodec.EncryptFile - ciphertext filename parameter was empty.");
  TFileStream Plaintext(Plaintext_FileName, TFileMode::fmOpenRead);
  WriteReplacing(CipherText_FileName, "TSimpleCodec.EncryptFile", [&](const TOpenFile& Output) {
    EncryptFile(TOpenFile{Plaintext.Handle(), Plaintext_FileName}, Output);
  });
}

void TSimpleCodec::DecryptFile(const std::u16string& Plaintext_FileName, const std::u16string& CipherText_FileName) {
  TFileStream CipherText(CipherText_FileName, TFileMode::fmOpenRead);
  WriteReplacing(Plaintext_FileName, "TSimpleCodec.DecryptFile", [&](const TOpenFile& Output) {
    DecryptFile(Output, TOpenFile{CipherText.Handle(), CipherText_FileName});
  });
}
