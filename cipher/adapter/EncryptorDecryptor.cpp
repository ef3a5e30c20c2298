/*
 * Passes a message through a block cipher in a chaining mode, keeping the newest whole block
 * unwritten until more input follows it. TakeIn fills FBuffer, moves a full block to F2ndBuffer
 * and releases held blocks one at a time through Emit or in bulk through EmitRun. EndMessage
 * writes what is left, and ResetBuffers prepares for the next message. All of them share one link,
 * FChainState, started at the first output with whatever FIV holds at that moment.
 */
#include "cipher/adapter/EncryptorDecryptor.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "cipher/algorithm/CodecError.h"
#include "cipher/modes/CFB8Bit.h"
#include "cipher/stream/StreamHelpers.h"
#include "platform/SecureZero.h"

namespace {

// Bounds one run of blocks, and with it the largest single write.
constexpr std::size_t MaxRunBytes = 64 * 1024;

}  // namespace

// FBlockLen is declared before FBlockCipher, so it is computed before the BlockCipher parameter is
// moved from. Key is kept as a plain pointer and used again whenever a link starts, so it must
// outlive this object.
TEncryptorDecryptor::TEncryptorDecryptor(std::shared_ptr<IBlockCipher> BlockCipher,
                                         std::shared_ptr<IBlockChainingModel> Chaining, TSymetricKey* Key,
                                         TStream& Emission, bool Encrypting)
    : FChaining(std::move(Chaining)),
      FBlockLen(static_cast<std::size_t>(BlockCipher->BlockSize() / 8)),
      FBlockCipher(std::move(BlockCipher)),
      FisEncrypting(Encrypting),
      FKey(Key) {
  SetEmission(Emission);
  FCodec = FBlockCipher->MakeBlockCodec(*Key);
  FGathersRuns = !Encrypting && FCodec->ParallelBlocks() > 1;
  FBuffer.SetSize(static_cast<std::int64_t>(FBlockLen));
  FEmitBuffer.SetSize(static_cast<std::int64_t>(FBlockLen));
  F2ndBuffer.SetSize(static_cast<std::int64_t>(FBlockLen));
  SetModeFlags(*FChaining);
}

TEncryptorDecryptor::~TEncryptorDecryptor() {
  if (FChainState) FChainState->Burn();
}

void TEncryptorDecryptor::SetEmission(TStream& Emission) {
  FEmissionStream = &Emission;
  FEmissionMemory = dynamic_cast<TMemoryStream*>(&Emission);
}

void TEncryptorDecryptor::SetModeFlags(const IBlockChainingModel& Mode) {
  const TChainFlagSet Flags = Mode.ChainFlags();
  FisAutoXOR = Flags.Contains(ChainKeyStream) && Flags.Contains(ChainAutoXor);
  Fis8bitMode = Flags.Contains(ChainByteWise) && Flags.Contains(ChainKeyStream) && !Flags.Contains(ChainNoIV);
}

void TEncryptorDecryptor::EnsureLink(IBlockChainingModel& Mode) {
  if (FChainState) return;
  FChainState = FisEncrypting ? Mode.Start_Encrypt(FKey, FIV, FCodec) : Mode.Start_Decrypt(FKey, FIV, FCodec);
}

// Both link calls take the plaintext stream first, hence the swapped arguments when decrypting.
void TEncryptorDecryptor::Transform(TBlockChainLink& Link, TMemoryStream& Source, TMemoryStream& Target) {
  if (FisEncrypting)
    Link.Encrypt_Block(Source, Target);
  else
    Link.Decrypt_Block(Target, Source);
}

void TEncryptorDecryptor::Emit(TMemoryStream& Source, std::size_t Count) {
  std::uint8_t* Out = FEmitBuffer.Memory();
  const std::uint8_t* In = Source.Memory();
  if (Fis8bitMode) {
    for (std::size_t i = 0; i < Count; ++i) {
      if (FisEncrypting)
        FChainState->Encrypt_8bit(In[i], Out[i]);
      else
        FChainState->Decrypt_8bit(Out[i], In[i]);
    }
  } else {
    // A whole block is transformed even when Count is smaller; only the first Count bytes are
    // written out.
    Transform(*FChainState, Source, FEmitBuffer);
  }
  if (FisAutoXOR) XORStreams(FEmitBuffer, Source);
  FEmissionStream->WriteBuffer(Out, static_cast<std::int64_t>(Count));
}

void TEncryptorDecryptor::ChainBlocks(const std::uint8_t* In, std::uint8_t* Out, std::size_t Blocks) {
  if (Blocks == 0) return;
  if (FisEncrypting)
    FChainState->EncryptBlocks(In, Out, Blocks);
  else
    FChainState->DecryptBlocks(In, Out, Blocks);
}

std::size_t TEncryptorDecryptor::EmitRun(const std::uint8_t* Data, std::size_t Blocks) {
  const std::size_t Held = FLenBuffer == FBlockLen ? 2 : 1;
  // Caps the blocks written, not those read: with 16-byte blocks the limit is 4096, so two held
  // blocks leave room for 4095 input blocks, as 2 + 4095 - 1 = 4096.
  Blocks = std::min(Blocks, MaxRunBytes / FBlockLen + 1 - Held);
  // The held blocks go first, then every input block but the last, which is held back now.
  const std::size_t Emitted = Held + Blocks - 1;
  // A wide decryption gets them all gathered and chained by one call, so that a piece is one pass
  // of its SIMD path. Otherwise the input is read where it stands, so that fetching it from memory
  // overlaps the rounds instead of stalling a copy.
  const std::size_t Gathered = FGathersRuns ? Emitted : Held;
  const auto Bytes = static_cast<std::int64_t>(Emitted * FBlockLen);
  // Straight into the emission's memory when it has one, else through a buffer of our own.
  if (!FEmissionMemory && FRun.ContentSize() < Bytes) FRun.SetSize(Bytes);
  std::uint8_t* Run = FEmissionMemory ? FEmissionMemory->WriteInPlace(Bytes) : FRun.Memory();
  std::memcpy(Run, F2ndBuffer.Memory(), FBlockLen);
  if (Held == 2) std::memcpy(Run + FBlockLen, FBuffer.Memory(), FBlockLen);
  // With two held blocks and three input blocks, four are emitted. A gathering run copies two
  // input blocks here; otherwise this copies nothing and the second ChainBlocks call reads those
  // two from Data.
  std::memcpy(Run + Held * FBlockLen, Data, (Gathered - Held) * FBlockLen);
  EnsureLink(*FChaining);
  ChainBlocks(Run, Run, Gathered);
  ChainBlocks(Data + (Gathered - Held) * FBlockLen, Run + Gathered * FBlockLen, Emitted - Gathered);
  // F2ndBuffer may be refilled only now, after its old block has been copied into the run;
  // Fis2ndBufferFull stays true.
  std::memcpy(F2ndBuffer.Memory(), Data + (Blocks - 1) * FBlockLen, FBlockLen);
  FLenBuffer = 0;
  if (!FEmissionMemory) FEmissionStream->WriteBuffer(Run, Bytes);
  return Blocks * FBlockLen;
}

void TEncryptorDecryptor::TakeIn(const std::uint8_t* Data, std::size_t Count) {
  for (;;) {
    const std::size_t Part = std::min(FBlockLen - FLenBuffer, Count);
    std::memcpy(FBuffer.Memory() + FLenBuffer, Data, Part);
    FLenBuffer += Part;
    FDataCount += static_cast<std::int64_t>(Part);
    Data += Part;
    Count -= Part;
    if (FLenBuffer == FBlockLen) FisShortMessage = false;
    if (FLenBuffer == FBlockLen && !Fis2ndBufferFull) {
      FBuffer.Swap(F2ndBuffer);
      Fis2ndBufferFull = true;
      FLenBuffer = 0;
    }
    const bool WholeBuffer = FLenBuffer == 0 || FLenBuffer == FBlockLen;
    if (WholeBuffer && Fis2ndBufferFull && Count >= FBlockLen && !Fis8bitMode && !FisAutoXOR) {
      const std::size_t Used = EmitRun(Data, Count / FBlockLen);
      FDataCount += static_cast<std::int64_t>(Used);
      Data += Used;
      Count -= Used;
    } else if (FLenBuffer == FBlockLen && Fis2ndBufferFull) {
      EnsureLink(*FChaining);
      Emit(F2ndBuffer, FBlockLen);
      // Skips the Count check on purpose: the next pass copies nothing but moves the full FBuffer
      // into the emptied F2ndBuffer, so TakeIn never returns with FBuffer full.
      Fis2ndBufferFull = false;
      continue;
    }
    if (Count == 0) break;
  }
}

void TEncryptorDecryptor::StealLastBlocks() {
  const std::size_t M = FLenBuffer;
  // The clone is taken before the first transform, so both final blocks are chained from the same
  // state. For 20 bytes in 16-byte blocks, M is 4: the last 4 input bytes are padded with bytes 4
  // to 15 of the first result, transformed and written as 16 bytes, then the first result's
  // leading 4 bytes follow, keeping the length at 20.
  std::unique_ptr<TBlockChainLink> Clone = FChainState->Clone();
  Transform(*FChainState, F2ndBuffer, FEmitBuffer);
  std::memcpy(FBuffer.Memory() + M, FEmitBuffer.Memory() + M, FBlockLen - M);
  Transform(*Clone, FBuffer, F2ndBuffer);
  FEmissionStream->WriteBuffer(F2ndBuffer.Memory(), static_cast<std::int64_t>(FBlockLen));
  FEmissionStream->WriteBuffer(FEmitBuffer.Memory(), static_cast<std::int64_t>(M));
  Clone->Burn();
}

void TEncryptorDecryptor::EndMessage(const char* MarshallingError) {
  if (FDataCount == 0) return;
  std::shared_ptr<IBlockChainingModel> Ending = FChaining;
  // A message that never filled a block has nothing to steal from, so it switches mode. No link
  // exists yet in that case, which lets EnsureLink start one from Ending.
  if (FisShortMessage && !FChaining->ChainFlags().Contains(ChainKeyStream)) Ending = std::make_shared<TCFB_8Bit>();
  SetModeFlags(*Ending);
  EnsureLink(*Ending);
  const bool KeyStream = Ending->ChainFlags().Contains(ChainKeyStream);
  if ((FLenBuffer == 0 || !KeyStream) && !Fis2ndBufferFull) throw ECodecError(MarshallingError);
  if (FLenBuffer == 0) {
    Emit(F2ndBuffer, FBlockLen);
  } else if (KeyStream) {
    // Key stream modes can cut their output at any byte, so the partial block simply follows the
    // held one.
    if (Fis2ndBufferFull) Emit(F2ndBuffer, FBlockLen);
    Emit(FBuffer, FLenBuffer);
  } else {
    StealLastBlocks();
  }
  FLenBuffer = 0;
  Fis2ndBufferFull = false;
}

void TEncryptorDecryptor::ResetBuffers() {
  // Zeroed in place rather than shrunk, because later copies rely on each buffer still being one
  // block long.
  for (TMemoryStream* Block : {&FEmitBuffer, &FBuffer, &F2ndBuffer})
    platform::SecureZero(Block->Memory(), static_cast<std::size_t>(Block->ContentSize()));
  WipeStream(FRun);
  FCodec->Reset();
  FLenBuffer = 0;
  FDataCount = 0;
  if (FChainState) FChainState->Burn();
  FChainState.reset();
  Fis2ndBufferFull = false;
  FisShortMessage = true;
  // Restores the flags of the configured mode, which a short message may have replaced in
  // EndMessage.
  SetModeFlags(*FChaining);
}
