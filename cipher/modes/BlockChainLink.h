#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "cipher/algorithm/BlockCodec.h"
#include "cipher/algorithm/SymetricKey.h"
#include "cipher/stream/MemoryStream.h"

// The running state of one chaining mode over one message: the chaining value and the keyed codec.
class TBlockChainLink {
 public:
  TBlockChainLink(TSymetricKey* Key, const TMemoryStream& IV, std::shared_ptr<IBlockCodec> Cipher);
  TBlockChainLink(const TBlockChainLink&) = delete;
  TBlockChainLink& operator=(const TBlockChainLink&) = delete;
  virtual ~TBlockChainLink();

  // Zeroes the chaining value and drops the key reference.
  virtual void Burn();
  virtual void Reset(const TMemoryStream& IV);
  virtual std::unique_ptr<TBlockChainLink> Clone() const = 0;
  virtual void Encrypt_Block(TMemoryStream& Plaintext, TMemoryStream& Ciphertext) = 0;
  // Plaintext is the output here.
  virtual void Decrypt_Block(TMemoryStream& Plaintext, TMemoryStream& Ciphertext) = 0;
  virtual void Encrypt_8bit(std::uint8_t Plaintext, std::uint8_t& Ciphertext);
  virtual void Decrypt_8bit(std::uint8_t& Plaintext, std::uint8_t Ciphertext);

  // Runs of whole blocks on raw memory, with the same bytes as block after block.
  virtual void EncryptBlocks(const std::uint8_t* In, std::uint8_t* Out, std::size_t Blocks);
  virtual void DecryptBlocks(const std::uint8_t* In, std::uint8_t* Out, std::size_t Blocks);

 protected:
  TSymetricKey* FKey;
  TMemoryStream FCV;
  std::shared_ptr<IBlockCodec> FCipher;
};
