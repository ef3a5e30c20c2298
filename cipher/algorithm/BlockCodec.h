#pragma once
#include <cstddef>
#include <cstdint>

#include "cipher/stream/MemoryStream.h"

// The block transformer of one key. The slot operations read the first block of the source's
// memory and write one block to the start of the destination's memory, leaving positions and
// sizes alone; the plaintext stream is the first argument in both.
// The raw operations serve the hot paths and work on whole blocks.
class IBlockCodec {
 public:
  virtual ~IBlockCodec() = default;

  virtual void Encrypt_Block(TMemoryStream& Plaintext, TMemoryStream& Ciphertext);
  virtual void Decrypt_Block(TMemoryStream& Plaintext, TMemoryStream& Ciphertext);
  virtual void Reset() {}
  virtual void Burn() {}

  virtual void EncryptBlock(const std::uint8_t* In, std::uint8_t* Out) = 0;
  virtual void DecryptBlock(const std::uint8_t* In, std::uint8_t* Out) = 0;
};
