#pragma once
#include <memory>

#include "cipher/adapter/EncryptorDecryptor.h"
#include "cipher/adapter/StreamCipher.h"
#include "cipher/stream/DesalinationWriteStream.h"

// Reads the nonce, then deciphers the body as the encryptor wrote it.
class TNoncibleDecryptor : public TEncryptorDecryptor, public IStreamDecryptor {
 public:
  TNoncibleDecryptor(std::shared_ptr<IBlockCipher> BlockCipher, std::shared_ptr<IBlockChainingModel> Chaining,
                     TSymetricKey* Key, TStream& PlainText);
  ~TNoncibleDecryptor() override;

  void Decrypt(TStream& Ciphertext) override;
  void End_Decrypt() override;
  void Reset() override;
  void ResumeAfter(const std::uint8_t* PreviousBlock) override;

 private:
  // Nonce bytes go to FIV; returns how many of Count were taken.
  std::size_t TakeNonce(const std::uint8_t* Data, std::size_t Count);

  TStream* FPlainText;
  std::unique_ptr<TDesalinationWriteStream> FSaltAbsorber;
  std::size_t FIVSeedLen;
  std::size_t FSaltLen;
};
