#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "cipher/algorithm/SymetricKey.h"
#include "cipher/stream/Stream.h"
#include "cipher/twofish/TwofishCore.h"

// A Twofish key built from a seed of any length: the first 32 seed bytes, padded with zeros to
// 128, 192 or 256 bits. The tables are zeroed when the key is burned or destroyed.
class TTwofishKey : public TSymetricKey {
 public:
  // Reads the whole content of Seed from position 0.
  static std::unique_ptr<TTwofishKey> GenerateFromSeed(TStream& Seed);
  // A stored key is its seed.
  static std::unique_ptr<TTwofishKey> LoadFromStream(TStream& Store);

  explicit TTwofishKey(TStream& Seed);
  TTwofishKey(const TTwofishKey&) = delete;
  TTwofishKey& operator=(const TTwofishKey&) = delete;
  ~TTwofishKey() override;

  // Writes every seed byte at the stream's position, nothing else.
  void SaveToStream(TStream& Stream) override;
  void Burn() override;

  const std::vector<std::uint8_t>& KeySeed() const { return FKeySeed; }
  const TTwofishSchedule& Schedule() const { return FSchedule; }
  const TSubKeys& SubKeys() const { return FSchedule.SubKeys; }
  const TSBox& SBox() const { return FSchedule.SBox; }
  const TSBoxBytes& SBoxBytes() const { return FSchedule.SBoxBytes; }

 private:
  std::vector<std::uint8_t> FKeySeed;
  // The subkeys and the key-dependent tables.
  TTwofishSchedule FSchedule;
};
