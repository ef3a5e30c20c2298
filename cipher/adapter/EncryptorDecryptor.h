#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <typeinfo>

#include "cipher/algorithm/BlockCipher.h"
#include "cipher/modes/BlockChainLink.h"
#include "cipher/modes/BlockChainingModel.h"
#include "cipher/stream/MemoryStream.h"
#include "cipher/stream/MemoryView.h"

// The block buffering shared by the encryptor and the decryptor of the block adapter. The last
// complete block is held back until at least one more byte arrives, so that the end of the message
// can steal from it; whole runs of blocks are chained straight into one large write.
class TEncryptorDecryptor {
 public:
  TEncryptorDecryptor(const TEncryptorDecryptor&) = delete;
  TEncryptorDecryptor& operator=(const TEncryptorDecryptor&) = delete;
  virtual ~TEncryptorDecryptor();

 protected:
  TEncryptorDecryptor(std::shared_ptr<IBlockCipher> BlockCipher, std::shared_ptr<IBlockChainingModel> Chaining,
                      TSymetricKey* Key, TStream& Emission, bool Encrypting);

  // Takes body bytes through the buffering loop.
  void TakeIn(const std::uint8_t* Data, std::size_t Count);
  // Writes the final block or blocks; MarshallingError is raised when no block is held back.
  void EndMessage(const char* MarshallingError);
  // Zeroes every buffer and drops the link; ready for a new message.
  void ResetBuffers();
  // Where the output goes from now on.
  void SetEmission(TStream& Emission);
  // Calls Take for the content of Source, from position 0, in pieces.
  template <typename Take>
  static void ForEachPiece(TStream& Source, Take&& TakePiece);

  std::size_t BlockLen() const { return FBlockLen; }
  // The nonce that leads each message: its first IVSeedLen() bytes seed the IV and stand in the
  // clear, the rest are salt enciphered ahead of the body.
  static constexpr std::size_t NonceLen = 8;
  std::size_t IVSeedLen() const { return std::min(FBlockLen, NonceLen); }

  std::shared_ptr<IBlockChainingModel> FChaining;
  TMemoryStream FEmitBuffer;
  TMemoryStream FBuffer;
  std::size_t FBlockLen;
  std::shared_ptr<IBlockCodec> FCodec;
  std::shared_ptr<IBlockCipher> FBlockCipher;
  std::size_t FLenBuffer = 0;
  std::unique_ptr<TBlockChainLink> FChainState;
  TMemoryStream FIV;
  std::int64_t FDataCount = 0;
  bool FisAutoXOR = false;
  bool Fis8bitMode = false;
  bool FisEncrypting;
  TStream* FEmissionStream = nullptr;
  TSymetricKey* FKey;
  TMemoryStream F2ndBuffer;
  bool Fis2ndBufferFull = false;
  bool FisShortMessage = true;

 private:
  void SetModeFlags(const IBlockChainingModel& Mode);
  void EnsureLink(IBlockChainingModel& Mode);
  // One block of Source through Link, in this object's direction, into Target.
  void Transform(TBlockChainLink& Link, TMemoryStream& Source, TMemoryStream& Target);
  void Emit(TMemoryStream& Source, std::size_t Count);
  // Blocks of In through the link, in this object's direction, into Out (which may be In).
  void ChainBlocks(const std::uint8_t* In, std::uint8_t* Out, std::size_t Blocks);
  // The held-back block, the buffered one if it is whole, and whole input blocks after them; the
  // last input block is held back. Returns the input bytes used.
  std::size_t EmitRun(const std::uint8_t* Data, std::size_t Blocks);
  void StealLastBlocks();

  TMemoryStream FRun;
  TMemoryStream* FEmissionMemory = nullptr;  // the emission, when it is a memory stream
  bool FGathersRuns = false;                 // a decryption whose block codec deciphers wide runs
};

template <typename Take>
void TEncryptorDecryptor::ForEachPiece(TStream& Source, Take&& TakePiece) {
  Source.SetPosition(0);
  const auto TakeWhole = [&](auto& Memory) {
    TakePiece(static_cast<const std::uint8_t*>(Memory.Memory()), static_cast<std::size_t>(Memory.ContentSize()));
    Memory.Seek(0, TSeekOrigin::soEnd);
  };
  // The codec's pieces are views: told apart without the cost of a dynamic_cast.
  if (typeid(Source) == typeid(TMemoryView)) return TakeWhole(static_cast<TMemoryView&>(Source));
  if (auto* Memory = dynamic_cast<TMemoryStream*>(&Source)) return TakeWhole(*Memory);
  TMemoryStream Chunk(64 * 1024);
  for (std::int64_t Got; (Got = Source.Read(Chunk.Memory(), Chunk.ContentSize())) > 0;)
    TakePiece(static_cast<const std::uint8_t*>(Chunk.Memory()), static_cast<std::size_t>(Got));
}
