#pragma once
#include <memory>

#include "cipher/adapter/EncryptorDecryptor.h"
#include "cipher/adapter/SetMemStreamProc.h"
#include "cipher/adapter/StreamCipher.h"

// Writes the nonce, then the body: CBC with stealing, or CFB 8-bit for a message shorter than a block.
class TNoncibleEncryptor : public TEncryptorDecryptor, public IStreamEncryptor {
 public:
  TNoncibleEncryptor(std::shared_ptr<IBlockCipher> BlockCipher, std::shared_ptr<IBlockChainingModel> Chaining,
                     TSymetricKey* Key, TStream& CipherText, TSetMemStreamProc OnSetIV);
  ~TNoncibleEncryptor() override;

  void Encrypt(TStream& Plaintext) override;
  void End_Encrypt() override;
  void Reset() override;

 private:
  void WriteNonce();

  TStream* FCipherText;
  std::size_t FIVSeedLen;
  std::size_t FSaltLen;
  TMemoryStream FNonce;
  bool FisAddingSalt = false;
  TSetMemStreamProc FOnSetIV;
};
