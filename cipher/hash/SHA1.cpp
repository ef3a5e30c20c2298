/*
 * Computes SHA-1 by gathering input into 64-byte blocks and folding each full block into a
 * five-word state. Update buffers and compresses, Final feeds padding and bit length through
 * Update and writes out the state, and Burn wipes the buffers and restores the starting state.
 * Burn must come between two messages, because Final leaves the padded state in place.
 */
#include "cipher/hash/SHA1.h"

#include <algorithm>
#include <bit>

#include "platform/SecureZero.h"

namespace {

std::uint32_t LoadBE(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

void StoreBE(std::uint8_t* p, std::uint64_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i, v >>= 8) p[i] = static_cast<std::uint8_t>(v);
}

}  // namespace

TSHA1::TSHA1() { Start(); }

TSHA1::~TSHA1() { Burn(); }

void TSHA1::Start() { FState = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0}; }

void TSHA1::Compress(const std::uint8_t* Block) {
  std::uint32_t w[80];
  for (int t = 0; t < 16; ++t) w[t] = LoadBE(Block + 4 * t);
  for (int t = 16; t < 80; ++t) w[t] = std::rotl(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);
  std::uint32_t a = FState[0], b = FState[1], c = FState[2], d = FState[3], e = FState[4];
  for (int t = 0; t < 80; ++t) {
    std::uint32_t f, k;
    if (t < 20) {
      f = (b & c) | (~b & d);
      k = 0x5A827999;
    } else if (t < 40) {
      f = b ^ c ^ d;
      k = 0x6ED9EBA1;
    } else if (t < 60) {
      f = (b & c) | (b & d) | (c & d);
      k = 0x8F1BBCDC;
    } else {
      f = b ^ c ^ d;
      k = 0xCA62C1D6;
    }
    const std::uint32_t temp = std::rotl(a, 5) + f + e + w[t] + k;
    e = d;
    d = c;
    c = std::rotl(b, 30);
    b = a;
    a = temp;
  }
  FState[0] += a;
  FState[1] += b;
  FState[2] += c;
  FState[3] += d;
  FState[4] += e;
  // The schedule is derived from the message, so it is wiped too.
  platform::SecureZero(w, sizeof w);
}

void TSHA1::Update(const std::uint8_t* Data, std::size_t Size) {
  FMessageBytes += Size;
  while (Size > 0) {
    // At most the free space is taken: with 40 bytes pending and 100 new ones, 24 and 64 complete
    // two blocks and 12 stay.
    const std::size_t n = std::min(Size, BlockBytes - FPendingSize);
    std::copy_n(Data, n, FPending.begin() + static_cast<std::ptrdiff_t>(FPendingSize));
    FPendingSize += n;
    Data += n;
    Size -= n;
    if (FPendingSize == BlockBytes) {
      Compress(FPending.data());
      FPendingSize = 0;
    }
  }
}

const TSHA1::TDigest& TSHA1::Final() {
  // Taken before the padding, which Update also counts.
  const std::uint64_t bits = FMessageBytes * 8;
  static constexpr std::uint8_t Padding[BlockBytes] = {0x80};
  // Leaves 8 bytes of the last block for the length: 3 pending bytes need 53, while 60 need 60 and
  // spill into a second block.
  const std::size_t padBytes = (FPendingSize < 56 ? 56 : 120) - FPendingSize;
  Update(Padding, padBytes);
  std::uint8_t length[8];
  StoreBE(length, bits, 8);
  Update(length, 8);
  for (int i = 0; i < 5; ++i) StoreBE(FDigest.data() + 4 * i, FState[i], 4);
  return FDigest;
}

void TSHA1::Burn() {
  platform::SecureZero(FState.data(), sizeof FState);
  platform::SecureZero(FPending.data(), FPending.size());
  platform::SecureZero(FDigest.data(), FDigest.size());
  FPendingSize = 0;
  FMessageBytes = 0;
  // Runs last, since the wipe above zeroed the starting values.
  Start();
}
