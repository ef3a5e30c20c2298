/*
 * Splits the incoming ciphertext into the nonce head, which becomes the IV, and the body, which
 * goes to the base class through TakeIn. When the IV takes less than NonceLen bytes, the rest of
 * the nonce arrives enciphered at the head of the body, and FSaltAbsorber keeps it out of the
 * plaintext. FIVSeedLen counts the nonce bytes still awaited, so a nonce may be cut across pieces.
 */
#include "cipher/adapter/NoncibleDecryptor.h"

#include <algorithm>
#include <utility>

#include "cipher/stream/StreamHelpers.h"

TNoncibleDecryptor::TNoncibleDecryptor(std::shared_ptr<IBlockCipher> BlockCipher,
                                       std::shared_ptr<IBlockChainingModel> Chaining, TSymetricKey* Key,
                                       TStream& PlainText)
    : TEncryptorDecryptor(std::move(BlockCipher), std::move(Chaining), Key, PlainText, false),
      FPlainText(&PlainText),
      FIVSeedLen(IVSeedLen()),
      FSaltLen(NonceLen - FIVSeedLen) {
  if (FSaltLen > 0) {
    FSaltAbsorber = std::make_unique<TDesalinationWriteStream>(FPlainText, static_cast<int>(FSaltLen));
    SetEmission(*FSaltAbsorber);
  }
}

TNoncibleDecryptor::~TNoncibleDecryptor() { WipeStream(FIV); }

std::size_t TNoncibleDecryptor::TakeNonce(const std::uint8_t* Data, std::size_t Count) {
  const std::size_t Part = std::min(FIVSeedLen, Count);
  FIV.WriteBuffer(Data, static_cast<std::int64_t>(Part));
  // Counts down to zero: with 8 awaited, pieces of 3 and 10 bytes take 3, then 5, leaving 5 as
  // body.
  FIVSeedLen -= Part;
  if (FIVSeedLen == 0 && FIV.ContentSize() < static_cast<std::int64_t>(BlockLen()))
    FIV.SetSize(static_cast<std::int64_t>(BlockLen()));
  return Part;
}

void TNoncibleDecryptor::ResumeAfter(const std::uint8_t* PreviousBlock) {
  Reset();
  // Must follow Reset, which sets FIVSeedLen to await a nonce again; zero makes Decrypt treat the
  // next byte as body.
  FIVSeedLen = 0;
  FIV.WriteBuffer(PreviousBlock, static_cast<std::int64_t>(BlockLen()));
}

void TNoncibleDecryptor::Decrypt(TStream& Ciphertext) {
  ForEachPiece(Ciphertext, [this](const std::uint8_t* Data, std::size_t Count) {
    if (FIVSeedLen > 0) {
      const std::size_t Used = TakeNonce(Data, Count);
      Data += Used;
      Count -= Used;
    }
    TakeIn(Data, Count);
  });
}

void TNoncibleDecryptor::End_Decrypt() {
  EndMessage("TNoncibleDecryptor.End_Decrypt - Internal marshalling error.");
  Reset();
}

void TNoncibleDecryptor::Reset() {
  ResetBuffers();
  WipeStream(FIV);
  FIVSeedLen = IVSeedLen();
  // Uses the FIVSeedLen just restored, not the counted-down one.
  FSaltLen = NonceLen - FIVSeedLen;
  if (FSaltAbsorber) FSaltAbsorber->SetSaltVolume(static_cast<int>(FSaltLen));
}
