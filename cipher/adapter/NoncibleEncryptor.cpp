/*
 * Enciphers a message behind a fresh random nonce. The first non-empty piece given to Encrypt
 * triggers WriteNonce, which builds the IV, writes its seed part in the clear and sends what is
 * left of the nonce through the cipher as salt; the body then follows by TakeIn. An empty message
 * therefore gets no nonce from Encrypt.
 */
#include "cipher/adapter/NoncibleEncryptor.h"

#include <cstring>
#include <utility>

#include "cipher/adapter/RandomStream.h"
#include "cipher/stream/StreamHelpers.h"

TNoncibleEncryptor::TNoncibleEncryptor(std::shared_ptr<IBlockCipher> BlockCipher,
                                       std::shared_ptr<IBlockChainingModel> Chaining, TSymetricKey* Key,
                                       TStream& CipherText, TSetMemStreamProc OnSetIV)
    : TEncryptorDecryptor(std::move(BlockCipher), std::move(Chaining), Key, CipherText, true),
      FCipherText(&CipherText),
      FIVSeedLen(IVSeedLen()),
      FSaltLen(NonceLen - FIVSeedLen),
      FOnSetIV(std::move(OnSetIV)) {
  // WriteNonce fills FIV through its raw memory, so the block must exist beforehand.
  FIV.SetSize(static_cast<std::int64_t>(BlockLen()));
}

TNoncibleEncryptor::~TNoncibleEncryptor() {
  WipeStream(FNonce);
  WipeStream(FIV);
}

void TNoncibleEncryptor::WriteNonce() {
  FNonce.SetSize(static_cast<std::int64_t>(NonceLen));
  FillWithRandom(FNonce);
  std::memset(FIV.Memory(), 0, BlockLen());
  std::memcpy(FIV.Memory(), FNonce.Memory(), FIVSeedLen);
  // The handler runs before the write, and the seed bytes are written from FIV, not FNonce, so a
  // change it makes to them reaches the ciphertext too.
  if (FOnSetIV) FOnSetIV(FIV);
  FCipherText->WriteBuffer(FIV.Memory(), static_cast<std::int64_t>(FIVSeedLen));
  if (FSaltLen > 0) {
    FisAddingSalt = true;
    TakeIn(FNonce.Memory() + FIVSeedLen, FSaltLen);
    FisAddingSalt = false;
  }
  WipeStream(FNonce);
}

void TNoncibleEncryptor::Encrypt(TStream& Plaintext) {
  ForEachPiece(Plaintext, [this](const std::uint8_t* Data, std::size_t Count) {
    if (Count > 0 && FDataCount == 0 && !FisAddingSalt) WriteNonce();
    TakeIn(Data, Count);
  });
}

void TNoncibleEncryptor::End_Encrypt() {
  EndMessage("TNoncibleEncryptor.End_Encrypt - Internal marshalling error.");
  Reset();
}

void TNoncibleEncryptor::Reset() {
  ResetBuffers();
  // Zeroed in place, which keeps the one-block size WriteNonce relies on.
  std::memset(FIV.Memory(), 0, static_cast<std::size_t>(FIV.ContentSize()));
  WipeStream(FNonce);
}
