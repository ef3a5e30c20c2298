/*
 * Feeds memory to SHA-1 and copies the finished 20-byte digest into a stream rewound to position 0
 * for reading.
 */
#include "cipher/hash/SimpleHash.h"

#include <cstring>

void TSimpleHash::UpdateMemory(const void* Data, std::size_t Count) {
  FHash.Update(static_cast<const std::uint8_t*>(Data), Count);
}

void TSimpleHash::End(TMemoryStream& Digest) {
  const TSHA1::TDigest& Value = FHash.Final();
  Digest.SetSize(static_cast<std::int64_t>(Value.size()));
  std::memcpy(Digest.Memory(), Value.data(), Value.size());
  Digest.SetPosition(0);
}
