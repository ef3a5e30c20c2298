/*
 * Joins a block cipher and a chaining mode into a stream cipher. An adapter without them serves as
 * a template: BindToSelection makes a bound copy from the selector's choice, and Start_Encrypt or
 * Start_Decrypt checks that copy before creating the encryptor or decryptor that does the work.
 * Key and naming questions go to the block cipher when there is one.
 */
#include "cipher/adapter/StreamToBlockAdapter.h"

#include <string>
#include <utility>

#include "cipher/adapter/BlockCipherSelector.h"
#include "cipher/adapter/NoncibleDecryptor.h"
#include "cipher/adapter/NoncibleEncryptor.h"
#include "cipher/algorithm/CodecError.h"

TStreamToBlock_Adapter::TStreamToBlock_Adapter(std::shared_ptr<IBlockCipher> BlockCipher,
                                               std::shared_ptr<IBlockChainingModel> Chaining,
                                               TSymetricEncryptionOptionSet AdvancedOptions, TSetMemStreamProc OnSetIV)
    : FBlockCipher(std::move(BlockCipher)),
      FChaining(std::move(Chaining)),
      FAdvancedOptions(AdvancedOptions),
      FOnSetIV(std::move(OnSetIV)) {}

std::u16string TStreamToBlock_Adapter::DisplayName() const {
  return FBlockCipher ? FBlockCipher->DisplayName() : u"Block mode";
}

TAlgorithmicFeatureSet TStreamToBlock_Adapter::Features() const {
  return {afStar, afOpenSourceSoftware, afBlockAdapter, afDoesNotNeedSalt};
}

std::unique_ptr<TSymetricKey> TStreamToBlock_Adapter::GenerateKey(TStream& Seed) {
  return FBlockCipher ? FBlockCipher->GenerateKey(Seed) : nullptr;
}

std::unique_ptr<TSymetricKey> TStreamToBlock_Adapter::LoadKeyFromStream(TStream* Store) {
  return FBlockCipher && Store != nullptr ? FBlockCipher->LoadKeyFromStream(*Store) : nullptr;
}

// -1 tells that no block cipher is bound, so no seed size is known.
int TStreamToBlock_Adapter::SeedByteSize() const { return FBlockCipher ? FBlockCipher->SeedByteSize() : -1; }

std::shared_ptr<IStreamCipher> TStreamToBlock_Adapter::BindToSelection(const IBlockCipherSelector* Params) {
  // Null means there is nothing to bind: the adapter already has both parts, or there is no
  // selection.
  if ((FBlockCipher && FChaining) || Params == nullptr) return nullptr;
  auto BlockCipher = Params->GetBlockCipher();
  auto Chaining = Params->GetChainMode();
  // One part is enough to make a copy; CheckStart rejects the incomplete pair when an operation
  // starts.
  if (!BlockCipher && !Chaining) return nullptr;
  TSetMemStreamProc OnSetIV;
  // The IV handler is optional: a selector without the extended interface leaves OnSetIV empty,
  // and the encryptor then skips the call.
  if (const auto* Ex2 = dynamic_cast<const IBlockCipherSelectorEx2*>(Params)) OnSetIV = Ex2->GetOnSetIV();
  return std::make_shared<TStreamToBlock_Adapter>(std::move(BlockCipher), std::move(Chaining), 0, std::move(OnSetIV));
}

void TStreamToBlock_Adapter::CheckStart(const char* Operation, const TSymetricKey* Key) const {
  const std::string Prefix = std::string("TStreamToBlock_Adapter.") + Operation;
  if (!FBlockCipher || !FChaining) throw ECodecError(Prefix + " - Algorithms not set.");
  if (Key == nullptr) throw ECodecError(Prefix + " - No key.");
  // Sizes are in bits and must be whole bytes: 64 and 128 pass, 100 fails. The lower bound is
  // needed because 0 % 8 is also 0.
  if (FBlockCipher->BlockSize() < 8 || FBlockCipher->BlockSize() % 8 != 0)
    throw ECodecError(Prefix + " - Block size not supported.");
  // Modes without an IV and the compatibility option take encryptors this system does not have.
  if (FChaining->ChainFlags().Contains(ChainNoIV) || FAdvancedOptions != 0)
    throw ECodecError(Prefix + " - Chaining mode not supported.");
}

std::unique_ptr<IStreamEncryptor> TStreamToBlock_Adapter::Start_Encrypt(TSymetricKey* Key, TStream& CipherText) {
  CheckStart("Start_Encrypt", Key);
  // The encryptor receives the shared pointers, while Key and CipherText stay the caller's.
  return std::make_unique<TNoncibleEncryptor>(FBlockCipher, FChaining, Key, CipherText, FOnSetIV);
}

std::unique_ptr<IStreamDecryptor> TStreamToBlock_Adapter::Start_Decrypt(TSymetricKey* Key, TStream& PlainText) {
  CheckStart("Start_Decrypt", Key);
  return std::make_unique<TNoncibleDecryptor>(FBlockCipher, FChaining, Key, PlainText);
}

bool TStreamToBlock_Adapter::HasRangedLayout() const {
  // 128 bits are the 16-byte blocks of the ranged layout; a 64-bit block cipher answers false even
  // with CBC.
  return FBlockCipher && FChaining && FChaining->IsCBC() && FBlockCipher->BlockSize() == 128 &&
         !FBlockCipher->Features().Contains(afNotImplementedYet);
}

const IOperationMetadata* TStreamToBlock_Adapter::ControlObject() const {
  // The cast gives null both for a missing cipher and for one without the interface, and the
  // adapter then answers with its own metadata.
  if (const auto* Control = dynamic_cast<const IControlObject*>(FBlockCipher.get())) return Control->ControlObject();
  return this;
}
