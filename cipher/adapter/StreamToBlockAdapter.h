#pragma once
#include <memory>

#include "cipher/adapter/SetMemStreamProc.h"
#include "cipher/adapter/StreamCipher.h"
#include "cipher/adapter/SymetricEncryptionOption.h"
#include "cipher/algorithm/BlockCipher.h"
#include "cipher/algorithm/ControlObject.h"
#include "cipher/modes/BlockChainingModel.h"

// Stream cipher made of a block cipher and a chaining mode ("native.StreamToBlock"). The registered
// instance has neither; each codec works with a private copy bound to its choice.
class TStreamToBlock_Adapter : public IStreamCipher, public IControlObject, public IOperationMetadata {
 public:
  TStreamToBlock_Adapter() = default;
  TStreamToBlock_Adapter(std::shared_ptr<IBlockCipher> BlockCipher, std::shared_ptr<IBlockChainingModel> Chaining,
                         TSymetricEncryptionOptionSet AdvancedOptions, TSetMemStreamProc OnSetIV);

  std::u16string DisplayName() const override;
  std::u16string ProgId() const override { return u"native.StreamToBlock"; }
  TAlgorithmicFeatureSet Features() const override;
  std::u16string DefinitionURL() const override { return {}; }
  std::u16string WikipediaReference() const override { return {}; }

  std::unique_ptr<TSymetricKey> GenerateKey(TStream& Seed) override;
  std::unique_ptr<TSymetricKey> LoadKeyFromStream(TStream* Store) override;
  int SeedByteSize() const override;
  std::shared_ptr<IStreamCipher> BindToSelection(const IBlockCipherSelector* Params) override;
  std::unique_ptr<IStreamEncryptor> Start_Encrypt(TSymetricKey* Key, TStream& CipherText) override;
  std::unique_ptr<IStreamDecryptor> Start_Decrypt(TSymetricKey* Key, TStream& PlainText) override;
  // With CBC and an implemented block cipher of 16-byte blocks.
  bool HasRangedLayout() const override;

  const IOperationMetadata* ControlObject() const override;

 private:
  void CheckStart(const char* Operation, const TSymetricKey* Key) const;

  std::shared_ptr<IBlockCipher> FBlockCipher;
  std::shared_ptr<IBlockChainingModel> FChaining;
  TSymetricEncryptionOptionSet FAdvancedOptions = 0;
  TSetMemStreamProc FOnSetIV;
};
