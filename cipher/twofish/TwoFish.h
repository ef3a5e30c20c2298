#pragma once
#include <memory>
#include <span>

#include "cipher/algorithm/BlockCipher.h"
#include "cipher/algorithm/ControlObject.h"
#include "cipher/algorithm/OperationMetadata.h"

// The Twofish descriptor ("native.Twofish"): 128-bit blocks, keys from seeds of 1 to 32 bytes
// (declared as the range of SeedByteSize). Hold it in a shared_ptr: its block codecs keep it.
class TTwoFish : public IBlockCipher,
                 public IControlObject,
                 public IOperationMetadata,
                 public std::enable_shared_from_this<TTwoFish> {
 public:
  std::u16string DisplayName() const override;
  std::u16string ProgId() const override;
  TAlgorithmicFeatureSet Features() const override;
  std::u16string DefinitionURL() const override;
  std::u16string WikipediaReference() const override;

  std::unique_ptr<TSymetricKey> GenerateKey(TStream& Seed) override;
  std::unique_ptr<TSymetricKey> LoadKeyFromStream(TStream& Store) override;
  int BlockSize() const override;
  int KeySize() const override;
  int SeedByteSize() const override;
  // Key must be a TTwofishKey (std::bad_cast otherwise).
  std::shared_ptr<IBlockCodec> MakeBlockCodec(TSymetricKey& Key) override;
  std::vector<std::uint8_t> SelfTest_Key() const override;
  std::vector<std::uint8_t> SelfTest_Plaintext() const override;
  std::vector<std::uint8_t> SelfTest_Ciphertext() const override;

  const IOperationMetadata* ControlObject() const override;
  std::span<const TOperationRange> OperationRanges() const override;
};
