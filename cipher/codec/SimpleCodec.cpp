/*
 * Runs the codec's operations as a small state machine: a Begin call takes an idle engine into
 * encrypting or decrypting, the feeding calls push bytes through FEnc or FDec into the caller's
 * output, and the End call brings it back to idle with the key kept. The stream and file
 * operations wrap those same calls around a loop that fetches pieces. FXtextCount and
 * FisUserAborted are shared by all of them: progress is reported from the first, and the second
 * stops the loops and makes the End call drop the operation instead of finishing it. DecryptFile
 * may instead send the bulk of the body to TRangedDecryption and only the tail through FDec.
 */
#include "cipher/codec/SimpleCodec.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <span>
#include <utility>

#include "cipher/adapter/RandomStream.h"
#include "cipher/algorithm/CodecError.h"
#include "cipher/algorithm/ControlObject.h"
#include "cipher/codec/Finally.h"
#include "cipher/codec/OutputCheck.h"
#include "cipher/codec/RangedDecryption.h"
#include "cipher/modes/CBC.h"
#include "cipher/stream/FileErrorMessage.h"
#include "cipher/stream/FileStream.h"
#include "cipher/stream/MemoryView.h"
#include "cipher/stream/ReadAheadFile.h"
#include "cipher/stream/WriteBehindStream.h"
#include "platform/PositionalIo.h"
#include "platform/SecureZero.h"

namespace {

// Bytes of random salt put in front of the plaintext; EncryptMemory and the setup of FDesalination
// must agree on it.
constexpr int SaltVolume = 8;

constexpr std::int64_t NonceBytes = 8;
constexpr std::int64_t BlockBytes = 16;
// The smallest file deciphered in ranges: the nonce, one block for the ranges and the last one.
constexpr std::int64_t RangedMinimum = NonceBytes + 2 * BlockBytes;

[[noreturn]] void RaiseInputChanged(const char* Operation, std::int64_t SizeAtStart, std::int64_t BytesRead) {
  throw EInputChangedError(std::string(Operation) + " - Input file changed while it was read.", SizeAtStart, BytesRead);
}

// Compares the bytes read with the input's size at the start.
void CheckWholeInput(const char* Operation, std::int64_t SizeAtStart, std::int64_t BytesRead) {
  // Catches growth as well as shrinking, since any difference raises.
  if (BytesRead != SizeAtStart) RaiseInputChanged(Operation, SizeAtStart, BytesRead);
}

// A null pointer and an algorithm that declares itself not implemented are refused alike.
bool IsUsable(const ICryptoGraphicAlgorithm* Algorithm) {
  return Algorithm != nullptr && !Algorithm->Features().Contains(afNotImplementedYet);
}

}  // namespace

TSimpleCodec::~TSimpleCodec() { Burn(true); }

void TSimpleCodec::Raise(const char* Text) { throw ECodecError(Text); }

// A zero FXtextCount also marks the start of a message for EncryptMemory, which adds the salt only
// then.
void TSimpleCodec::ClearCounters() {
  FXtextCount = 0;
  FisUserAborted = false;
}

// Also drops the bound cipher, so the next operation binds afresh. FDesalination is a member that
// outlives the operation, so it must let go of the caller's stream here.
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
  // With a key, a mode other than uninitialized and doIncludeBurnKey false, the engine returns to
  // idle and can start again; in the other cases the key goes and a new Init is needed.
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

// The key object wipes itself, so Burn has to run before the pointer is released.
void TSimpleCodec::BurnKey() {
  if (FKey) FKey->Burn();
  FKey.reset();
}

void TSimpleCodec::Reset() {
  if (FMode == cmUnitialized) Raise("TSimpleCodec.Init - Reset when not intialized.");
  Burn(false);
}

// ---- operations ----

void TSimpleCodec::CheckAlgorithms(const char* Text) const {
  // A block cipher and a chain mode are required only when the stream cipher is an adapter over
  // them.
  if (!IsUsable(FStreamCipher.get())) Raise(Text);
  if (FStreamCipher->Features().Contains(afBlockAdapter) &&
      (!IsUsable(FBlockCipher.get()) || !IsUsable(FChainMode.get())))
    Raise(Text);
}

bool TSimpleCodec::NeedsSalt() {
  const TAlgorithmicFeatureSet Features = ParameterizedStreamCipher()->Features();
  return !Features.ContainsAny({afCompressor, afConverter, afDoesNotNeedSalt});
}

// Once the flag is set the callback is not asked again, so a later true cannot revive an aborted
// operation.
void TSimpleCodec::ReportProgress() {
  if (FisUserAborted) return;
  if (FOnProgress && !FOnProgress(FXtextCount)) FisUserAborted = true;
}

// Reports between pieces but not after the last one, which is left to the caller. For 2500 bytes
// the pieces are 1024, 1024 and 452, with reports after the first two; FeedAll or the End call
// makes the next one. An abort leaves the rest of Data unfed.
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

// FMode changes only after the encryptor exists, so a failure on the way leaves the engine idle.
// DropOperation comes before the binding because it would discard it.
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
  // Salt goes in once, before the first byte of a message; an empty message gets none. The nested
  // call sees FisSalting and so neither salts again nor reports progress. It raises FXtextCount to
  // 8, so progress counts the salt too.
  if (FXtextCount == 0 && PlaintextLen > 0 && !FisSalting && NeedsSalt()) {
    std::array<std::uint8_t, SaltVolume> Salt{};
    // Runs at the end of this block, before the caller's bytes are fed, and also when the random
    // read or the encryption throws.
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

// Leaves the counters alone, so isUserAborted and WriteReplacing can still see the abort after the
// operation has ended.
void TSimpleCodec::FinishOperation() {
  FMode = cmIdle;
  DropOperation();
}

// Calling it on an idle engine does nothing. After an abort the encryptor is reset without
// End_Encrypt. Otherwise the last report follows the final bytes, and Reset then clears the count
// and the flag.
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
  // The decryptor then writes to FDesalination, which stands before PlainText and is told of the 8
  // bytes that EncryptMemory put in front.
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

// Mirrors End_EncryptMemory: quiet when idle, no End_Decrypt after an abort, key kept either way.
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
  // An empty input still gives a chunk of 1 byte, a 300-byte input one of 300, and a longer one is
  // cut at PieceSize.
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
        // A short read means the end, so no further read is tried. An input of exactly 300 bytes
        // fills its chunk and needs a second read, which returns nothing.
        Ended = Got < ChunkSize;
        return {Data, static_cast<std::size_t>(std::max<std::int64_t>(Got, 0))};
      },
      FeedOp);
  // Runs after an abort as well, because the End call is what brings the engine back to idle.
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
  // Must follow EndOp, which can still write the final bytes.
  Written.Flush();
  // An aborted run stops before the end of the input, so its byte count says nothing about a
  // change of size.
  if (!Aborted) CheckWholeInput(Operation, Read.Size(), Read.BytesRead());
}

void TSimpleCodec::EncryptFile(const TOpenFile& Plaintext, const TOpenFile& CipherText) {
  TransformFile(
      Plaintext, CipherText, "TSimpleCodec.EncryptFile", [this](TStream& Output) { Begin_EncryptMemory(Output); },
      [this](const void* Data, std::int64_t Count) { EncryptMemory(Data, Count); }, [this] { End_EncryptMemory(); });
}

void TSimpleCodec::DecryptFile(const TOpenFile& Plaintext, const TOpenFile& CipherText) {
  const std::int64_t Size = platform::HandleSize(CipherText.Handle).Value;
  // The binding is asked last, after the cheaper tests on worker count and size. Whatever fails
  // them takes the sequential path.
  if (const unsigned Workers = RangedDecryptionWorkers(FRangedTuning, Size);
      Workers > 0 && Size >= RangedMinimum && HasRangedLayout())
    return DecryptInRanges(Plaintext, CipherText, Size, Workers);
  TransformFile(
      CipherText, Plaintext, "TSimpleCodec.DecryptFile", [this](TStream& Output) { Begin_DecryptMemory(Output); },
      [this](const void* Data, std::int64_t Count) { DecryptMemory(Data, Count); }, [this] { End_DecryptMemory(); });
}

// The idle test comes first: an idle engine has a key and a stream cipher to bind, since changing
// an algorithm burns the key. In another mode the answer is false, and the sequential path raises
// the wrong mode error.
bool TSimpleCodec::HasRangedLayout() { return FMode == cmIdle && ParameterizedStreamCipher()->HasRangedLayout(); }

// The nonce, then the CBC blocks but the last on every core, then the last block (or the last
// two with the stealing rule) through the decryptor, resumed after the block before them.
void TSimpleCodec::DecryptInRanges(const TOpenFile& Plaintext, const TOpenFile& CipherText, std::int64_t Size,
                                   unsigned Workers) {
  TWriteBehindStream Written(Plaintext.Handle, Plaintext.Name, {2, 64 * 1024});
  // Checks mode and algorithms and makes FDec, which is needed later for the tail.
  Begin_DecryptMemory(Written);
  std::array<std::uint8_t, BlockBytes> Cv{};
  TFinally Burner([&Cv] { platform::SecureZero(Cv.data(), Cv.size()); });
  const auto ReadInput = [&](std::uint8_t* Buffer, std::int64_t Count, std::int64_t Offset) {
    const platform::TIoResult Got = platform::ReadAt(CipherText.Handle, Buffer, Count, Offset);
    if (Got.Error != 0) RaiseReadError(CipherText.Name, Got.Error);
    return Got.Value;
  };
  // Puts the engine back to idle with its key before raising, so it does not return to the caller.
  const auto GiveUp = [&](std::int64_t BytesRead) {
    FDec->Reset();
    FinishOperation();
    RaiseInputChanged("TSimpleCodec.DecryptFile", Size, BytesRead);
  };
  // The nonce fills the first 8 bytes of Cv and the other 8 stay zero; together they are the
  // chaining value of the first block.
  if (ReadInput(Cv.data(), NonceBytes, 0) < NonceBytes) return GiveUp(platform::HandleSize(CipherText.Handle).Value);
  // For a file of 108 bytes the body is 100, so 100 / 16 - 1 = 5 blocks go to the ranges. The tail
  // starts at 8 + 80 = 88 and has 20 bytes; it always has 16 to 31.
  const std::int64_t Blocks = (Size - NonceBytes) / BlockBytes - 1;
  TRangedDecryption Ranges(*FBlockCipher, *FKey, CipherText.Handle, CipherText.Name, Written, FRangedTuning);
  FXtextCount = NonceBytes;
  TRangedResult Result{};
  try {
    Result = Ranges.Run(NonceBytes, Blocks, Cv.data(), Workers, [this](std::int64_t Done) {
      // Counts the nonce as well, so progress runs on the same scale as in the sequential path.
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
  // The callback has set FisUserAborted by now, so this takes the abort branch and writes no tail.
  if (Result == TRangedResult::rrStopped) return End_DecryptMemory();
  if (Result == TRangedResult::rrInputShort) return GiveUp(platform::HandleSize(CipherText.Handle).Value);
  const std::int64_t TailAt = NonceBytes + Blocks * BlockBytes;
  // Room for the largest case: 16 bytes before the tail, 31 of tail and 1 extra.
  std::array<std::uint8_t, 3 * BlockBytes> Tail{};
  TFinally TailBurner([&Tail] { platform::SecureZero(Tail.data(), Tail.size()); });
  // The block before the tail, the tail, and one byte more that a grown file would have.
  const std::int64_t Wanted = BlockBytes + Size - TailAt + 1;
  const std::int64_t Got = ReadInput(Tail.data(), Wanted, TailAt - BlockBytes);
  // In the 108-byte example 37 bytes are asked for at offset 72 and exactly 36 must come: 37 means
  // the file grew, fewer that it shrank.
  if (Got != Wanted - 1) return GiveUp(TailAt - BlockBytes + Got);
  FDec->ResumeAfter(Tail.data());
  // The ranges write by offset, so the position for sequential writing has to be set. Output
  // offsets lack the nonce: 88 - 8 = 80.
  Written.Seek(TailAt - NonceBytes, TSeekOrigin::soBeginning);
  // DecryptMemory adds the tail's length to this, so the last report equals the file size.
  FXtextCount = TailAt;
  DecryptMemory(Tail.data() + BlockBytes, Size - TailAt);
  End_DecryptMemory();
  Written.Flush();
}
