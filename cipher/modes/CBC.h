/*
 * Declares CBC as a mode that makes links and as the link that carries the chaining of one
 * message. Callers get links through the two start methods, which choose the direction.
 */
#pragma once
#include <memory>

#include "cipher/modes/BlockChainLink.h"
#include "cipher/modes/ChainingModelBase.h"

// Cipher block chaining: Ci = E(Pi xor Ci-1), C0 = IV.
class TCBC : public TChainingModelBase {
 public:
  TCBC();
  bool IsCBC() const override { return true; }
  std::unique_ptr<TBlockChainLink> Start_Encrypt(TSymetricKey* Key, const TMemoryStream& IV,
                                                 std::shared_ptr<IBlockCodec> Codec) override;
  std::unique_ptr<TBlockChainLink> Start_Decrypt(TSymetricKey* Key, const TMemoryStream& IV,
                                                 std::shared_ptr<IBlockCodec> Codec) override;
};

class TCBCLink : public TBlockChainLink {
 public:
  // FNextCV exists only in links that decrypt.
  TCBCLink(TSymetricKey* Key, const TMemoryStream& IV, std::shared_ptr<IBlockCodec> Cipher, bool Decrypting);
  ~TCBCLink() override;

  void Burn() override;
  std::unique_ptr<TBlockChainLink> Clone() const override;
  void Encrypt_Block(TMemoryStream& Plaintext, TMemoryStream& Ciphertext) override;
  // Needs a link made for decrypting, since it writes through FNextCV.
  void Decrypt_Block(TMemoryStream& Plaintext, TMemoryStream& Ciphertext) override;
  void EncryptBlocks(const std::uint8_t* In, std::uint8_t* Out, std::size_t Blocks) override;
  void DecryptBlocks(const std::uint8_t* In, std::uint8_t* Out, std::size_t Blocks) override;

 private:
  // Holds the ciphertext block being deciphered until it becomes the chaining value; null in links
  // that encrypt.
  std::unique_ptr<TMemoryStream> FNextCV;
};
