#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// SHA-1 as in FIPS 180-1, fed incrementally.
class TSHA1 {
 public:
  static constexpr std::u16string_view ProgId = u"native.hash.SHA-1";
  static constexpr std::size_t DigestBytes = 20;
  static constexpr std::size_t BlockBytes = 64;
  using TDigest = std::array<std::uint8_t, DigestBytes>;

  TSHA1();
  TSHA1(const TSHA1&) = delete;
  TSHA1& operator=(const TSHA1&) = delete;
  ~TSHA1();

  void Update(const std::uint8_t* Data, std::size_t Size);
  // Pads the message and returns its digest; the digest stays held until Burn.
  const TDigest& Final();
  // Zeroes state, pending input and digest; the object then starts a new message.
  void Burn();

 private:
  void Start();
  void Compress(const std::uint8_t* Block);

  std::array<std::uint32_t, 5> FState{};
  std::array<std::uint8_t, BlockBytes> FPending{};
  std::size_t FPendingSize = 0;
  std::uint64_t FMessageBytes = 0;
  TDigest FDigest{};
};
