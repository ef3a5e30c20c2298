#pragma once
#include <cstddef>
#include <cstdint>

// Whole runs of 16-byte blocks in cipher block chaining, offered by block codecs that have a
// faster way than one block at a time. Cv16 is the ciphertext block before In on entry and the
// last ciphertext block on return; In == Out is allowed.
class ICBCBlockRuns {
 public:
  virtual ~ICBCBlockRuns() = default;
  virtual void EncryptCBC(std::uint8_t* Cv16, const std::uint8_t* In, std::uint8_t* Out, std::size_t Blocks) = 0;
  virtual void DecryptCBC(std::uint8_t* Cv16, const std::uint8_t* In, std::uint8_t* Out, std::size_t Blocks) = 0;
  // True when DecryptCBC deciphers many blocks side by side (a SIMD path), so that one long run is
  // worth gathering blocks from several places for.
  virtual bool DecryptsWideRuns() const { return false; }

  static constexpr std::size_t RawBlockBytes = 16;
};
