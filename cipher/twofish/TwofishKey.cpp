/*
 * Turns a seed stream into a Twofish key schedule. The constructor keeps the whole seed for saving
 * but expands no more than its first 32 bytes, so a saved key is rebuilt by the same steps that
 * first made it. Burning wipes both the seed and the schedule.
 */
#include "cipher/twofish/TwofishKey.h"

#include <algorithm>
#include <array>
#include <span>

#include "platform/SecureZero.h"

namespace {

constexpr std::size_t MaxKeyBytes = 32;

// The defined key length that holds the given number of key bytes.
std::size_t PaddedKeyBytes(std::size_t keyBytes) {
  // Rounds up: a 20-byte seed is expanded as a 24-byte key whose last four bytes are the zeros the
  // array started with.
  if (keyBytes <= 16) return 16;
  if (keyBytes <= 24) return 24;
  return 32;
}

}  // namespace

std::unique_ptr<TTwofishKey> TTwofishKey::GenerateFromSeed(TStream& Seed) {
  return std::make_unique<TTwofishKey>(Seed);
}

std::unique_ptr<TTwofishKey> TTwofishKey::LoadFromStream(TStream& Store) { return GenerateFromSeed(Store); }

TTwofishKey::TTwofishKey(TStream& Seed) {
  const std::int64_t size = Seed.Size();
  if (size > 0) {
    FKeySeed.resize(static_cast<std::size_t>(size));
    Seed.SetPosition(0);
    Seed.Read(FKeySeed.data(), size);
  }
  std::array<std::uint8_t, MaxKeyBytes> key{};
  const std::size_t keyBytes = std::min(FKeySeed.size(), MaxKeyBytes);
  std::copy_n(FKeySeed.begin(), keyBytes, key.begin());
  TwofishExpandKey(std::span(key.data(), PaddedKeyBytes(keyBytes)), FSchedule);
  platform::SecureZero(key.data(), key.size());
}

TTwofishKey::~TTwofishKey() { Burn(); }

void TTwofishKey::SaveToStream(TStream& Stream) {
  Stream.WriteBuffer(FKeySeed.data(), static_cast<std::int64_t>(FKeySeed.size()));
}

void TTwofishKey::Burn() {
  // Must come before clear(), after which size() is zero and nothing would be wiped.
  platform::SecureZero(FKeySeed.data(), FKeySeed.size());
  FKeySeed.clear();
  FKeySeed.shrink_to_fit();
  platform::SecureZero(&FSchedule, sizeof FSchedule);
}
