/*
 * Declares, as pure virtual functions, what an encryption engine offers its owner: choosing cipher
 * and chaining mode, keying, encrypting or decrypting, and reading the state back. Ciphers and
 * chaining mode pass as shared pointers, so engine and caller can hold them together. Data comes
 * from memory, streams or named files; the memory form is split into a Begin call that names the
 * output stream, calls that pass the input, and an End call.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "cipher/adapter/StreamCipher.h"
#include "cipher/algorithm/BlockCipher.h"
#include "cipher/codec/CodecMode.h"
#include "cipher/hash/TextEncoding.h"
#include "cipher/modes/BlockChainingModel.h"

// The engine's operations as the codec component uses them.
class ICodec {
 public:
  virtual ~ICodec() = default;

  virtual void SetStreamCipher(std::shared_ptr<IStreamCipher> Value) = 0;
  virtual void SetBlockCipher(std::shared_ptr<IBlockCipher> Value) = 0;
  virtual void SetChainMode(std::shared_ptr<IBlockChainingModel> Value) = 0;
  virtual std::shared_ptr<IStreamCipher> StreamCipher() const = 0;
  virtual std::shared_ptr<IBlockCipher> BlockCipher() const = 0;
  virtual std::shared_ptr<IBlockChainingModel> ChainMode() const = 0;

  virtual void Init(const std::u16string& Key, const TEncoding& AEncoding) = 0;
  // The unique_ptr hands the key over: the caller owns nothing of it afterwards.
  virtual void InitFromKey(std::unique_ptr<TSymetricKey> Key) = 0;
  virtual void InitFromStream(TStream& Store) = 0;
  virtual void SaveKeyToStream(TStream& Store) = 0;
  virtual void Reset() = 0;
  virtual void Burn(bool doIncludeBurnKey) = 0;
  virtual bool isAsymetric() = 0;

  virtual void Begin_EncryptMemory(TStream& CipherText) = 0;
  virtual void EncryptMemory(const void* Plaintext, std::int64_t PlaintextLen) = 0;
  virtual void End_EncryptMemory() = 0;
  virtual void Begin_DecryptMemory(TStream& PlainText) = 0;
  virtual void DecryptMemory(const void* CipherText, std::int64_t CiphertextLen) = 0;
  virtual void End_DecryptMemory() = 0;
  virtual void EncryptStream(TStream& Plaintext, TStream& CipherText) = 0;
  // Plaintext stays first in both directions, so when decrypting the first argument is the output.
  virtual void DecryptStream(TStream& Plaintext, TStream& CipherText) = 0;
  virtual void EncryptFile(const std::u16string& Plaintext_FileName, const std::u16string& CipherText_FileName) = 0;
  virtual void DecryptFile(const std::u16string& Plaintext_FileName, const std::u16string& CipherText_FileName) = 0;

  virtual TCodecMode Mode() const = 0;
  virtual TSymetricKey* Key() const = 0;
  virtual bool isUserAborted() const = 0;
  virtual void SetUserAborted(bool Value) = 0;
};
