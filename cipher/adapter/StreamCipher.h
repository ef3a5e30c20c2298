#pragma once
#include <cstdint>
#include <memory>

#include "cipher/algorithm/CryptoGraphicAlgorithm.h"
#include "cipher/algorithm/SymetricKey.h"
#include "cipher/stream/Stream.h"

class IBlockCipherSelector;

// Takes plaintext pieces of any size; the output does not depend on how the input is cut.
class IStreamEncryptor {
 public:
  virtual ~IStreamEncryptor() = default;
  // Takes the whole content of Plaintext, read from position 0.
  virtual void Encrypt(TStream& Plaintext) = 0;
  // Writes everything still held and resets.
  virtual void End_Encrypt() = 0;
  // Discards everything held.
  virtual void Reset() = 0;
};

class IStreamDecryptor {
 public:
  virtual ~IStreamDecryptor() = default;
  virtual void Decrypt(TStream& Ciphertext) = 0;
  virtual void End_Decrypt() = 0;
  virtual void Reset() = 0;
  // Goes on in the middle of a message of the ranged layout (IStreamCipher::HasRangedLayout): the
  // next bytes are body from a block boundary on, and PreviousBlock (one block) is the ciphertext
  // block before them, or the IV at the start. Other decryptors refuse.
  virtual void ResumeAfter(const std::uint8_t* PreviousBlock);
};

class IStreamCipher : public ICryptoGraphicAlgorithm {
 public:
  virtual std::unique_ptr<TSymetricKey> GenerateKey(TStream& Seed) = 0;
  // Null without a store.
  virtual std::unique_ptr<TSymetricKey> LoadKeyFromStream(TStream* Store) = 0;
  virtual int SeedByteSize() const = 0;
  // A copy bound to what Params selects, or null when this cipher needs no binding.
  virtual std::shared_ptr<IStreamCipher> BindToSelection(const IBlockCipherSelector* Params) = 0;
  virtual std::unique_ptr<IStreamEncryptor> Start_Encrypt(TSymetricKey* Key, TStream& CipherText) = 0;
  virtual std::unique_ptr<IStreamDecryptor> Start_Decrypt(TSymetricKey* Key, TStream& PlainText) = 0;
  // Whether a message is the 8-byte nonce, whose bytes start a zero IV, and a body whose 16-byte
  // blocks are cipher block chaining to the last (or the last two with the stealing rule), so that
  // a file's blocks can be deciphered in ranges, each from the ciphertext block before it.
  virtual bool HasRangedLayout() const { return false; }
};
