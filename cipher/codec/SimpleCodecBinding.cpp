// The engine's algorithms, and the stream cipher bound to them.
#include <memory>
#include <utility>

#include "cipher/codec/SimpleCodec.h"

template <typename T>
void TSimpleCodec::SetAlgorithm(std::shared_ptr<T>& Field, std::shared_ptr<T> Value) {
  if (Field == Value) return;
  if (FMode == cmEncrypting || FMode == cmDecrypting)
    Raise("TSimpleCodec.Init - Cannot set Cipher whilst enc/decrypting.");
  if (FMode == cmIdle) Burn(true);
  // A binding made for the old choice must not outlive it, whatever the state.
  FParameterizedStreamCipher.reset();
  Field = std::move(Value);
}

void TSimpleCodec::SetStreamCipher(std::shared_ptr<IStreamCipher> Value) {
  SetAlgorithm(FStreamCipher, std::move(Value));
}
void TSimpleCodec::SetBlockCipher(std::shared_ptr<IBlockCipher> Value) { SetAlgorithm(FBlockCipher, std::move(Value)); }
void TSimpleCodec::SetChainMode(std::shared_ptr<IBlockChainingModel> Value) {
  SetAlgorithm(FChainMode, std::move(Value));
}

void TSimpleCodec::SetAdvancedOptions2(bool Value) {
  if (Value == FAdvancedOptions2) return;
  if (FMode == cmEncrypting || FMode == cmDecrypting)
    Raise("TSimpleCodec.Init - Cannot set Cipher whilst enc/decrypting.");
  Raise("TSimpleCodec.AdvancedOptions2 - Advanced options are not yet available.");
}

std::shared_ptr<IStreamCipher> TSimpleCodec::ParameterizedStreamCipher() {
  if (!FParameterizedStreamCipher && FStreamCipher) {
    FParameterizedStreamCipher = FStreamCipher->BindToSelection(this);
    if (!FParameterizedStreamCipher) FParameterizedStreamCipher = FStreamCipher;
  }
  return FParameterizedStreamCipher;
}

bool TSimpleCodec::isAsymetric() {
  // No public-key cipher exists here; binding still happens as for the key derivation.
  ParameterizedStreamCipher();
  return false;
}
