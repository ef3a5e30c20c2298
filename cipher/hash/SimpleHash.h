#pragma once
#include <cstddef>
#include <cstdint>

#include "cipher/hash/SHA1.h"
#include "cipher/stream/MemoryStream.h"

// The password hasher: drives SHA-1 over a message and hands out its digest.
class TSimpleHash {
 public:
  TSimpleHash() = default;
  TSimpleHash(const TSimpleHash&) = delete;
  TSimpleHash& operator=(const TSimpleHash&) = delete;
  ~TSimpleHash() { Burn(); }

  void UpdateMemory(const void* Data, std::size_t Count);
  // Digest := the digest of everything fed since the last burn.
  void End(TMemoryStream& Digest);
  // Zeroes state, pending input and digest.
  void Burn() { FHash.Burn(); }

 private:
  TSHA1 FHash;
};
