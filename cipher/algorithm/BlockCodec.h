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

  virtual std::size_t BlockBytes() const = 0;
  virtual void EncryptBlock(const std::uint8_t* In, std::uint8_t* Out) = 0;
  virtual void DecryptBlock(const std::uint8_t* In, std::uint8_t* Out) = 0;

  // Whole runs of blocks in cipher block chaining. Cv is the ciphertext block before In on entry
  // and the last ciphertext block on return; In == Out is allowed. Block after block through the
  // raw operations, unless the codec has a faster way.
  virtual void EncryptCBC(std::uint8_t* Cv, const std::uint8_t* In, std::uint8_t* Out, std::size_t Blocks);
  virtual void DecryptCBC(std::uint8_t* Cv, const std::uint8_t* In, std::uint8_t* Out, std::size_t Blocks);
  // How many blocks DecryptCBC deciphers at once, in one pass that costs about as much for fewer
  // (a SIMD path); 1 when every block costs its own. Above 1, a long run is worth gathering from
  // several places.
  virtual std::size_t ParallelBlocks() const { return 1; }
};
