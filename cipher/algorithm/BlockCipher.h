#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "cipher/algorithm/BlockCodec.h"
#include "cipher/algorithm/CryptoGraphicAlgorithm.h"
#include "cipher/algorithm/SymetricKey.h"
#include "cipher/stream/Stream.h"

// A block cipher descriptor: makes keys from seeds and keyed block codecs from keys.
class IBlockCipher : public ICryptoGraphicAlgorithm {
 public:
  virtual std::unique_ptr<TSymetricKey> GenerateKey(TStream& Seed) = 0;
  virtual std::unique_ptr<TSymetricKey> LoadKeyFromStream(TStream& Store) = 0;
  virtual int BlockSize() const = 0;     // bits
  virtual int KeySize() const = 0;       // bits
  virtual int SeedByteSize() const = 0;  // bytes
  // The key must outlive the codec.
  virtual std::shared_ptr<IBlockCodec> MakeBlockCodec(TSymetricKey& Key) = 0;
  // Known-answer triple as ASCII bytes of upper-case hexadecimal text.
  virtual std::vector<std::uint8_t> SelfTest_Key() const = 0;
  virtual std::vector<std::uint8_t> SelfTest_Plaintext() const = 0;
  virtual std::vector<std::uint8_t> SelfTest_Ciphertext() const = 0;
};
