#pragma once
#include <memory>

#include "cipher/modes/BlockChainLink.h"
#include "cipher/modes/ChainingModelBase.h"

// Cipher feedback with 8-bit feedback; both directions use only the block encryption.
class TCFB_8Bit : public TChainingModelBase {
 public:
  TCFB_8Bit();
  std::unique_ptr<TBlockChainLink> Start_Encrypt(TSymetricKey* Key, const TMemoryStream& IV,
                                                 std::shared_ptr<IBlockCodec> Codec) override;
  std::unique_ptr<TBlockChainLink> Start_Decrypt(TSymetricKey* Key, const TMemoryStream& IV,
                                                 std::shared_ptr<IBlockCodec> Codec) override;
};

class TCFB_8BitLink : public TBlockChainLink {
 public:
  TCFB_8BitLink(TSymetricKey* Key, const TMemoryStream& IV, std::shared_ptr<IBlockCodec> Cipher);
  ~TCFB_8BitLink() override;

  void Burn() override;
  std::unique_ptr<TBlockChainLink> Clone() const override;
  // Whole blocks are never chained in this mode.
  void Encrypt_Block(TMemoryStream&, TMemoryStream&) override {}
  void Decrypt_Block(TMemoryStream&, TMemoryStream&) override {}
  void Encrypt_8bit(std::uint8_t Plaintext, std::uint8_t& Ciphertext) override;
  void Decrypt_8bit(std::uint8_t& Plaintext, std::uint8_t Ciphertext) override;

 private:
  // k := E(register)[0]; the register then shifts in the ciphertext byte.
  std::uint8_t NextKeyByte();
  void ShiftIn(std::uint8_t Ciphertext);

  TMemoryStream FTemp;
  std::int64_t FBlockSize_Minus1;
};
