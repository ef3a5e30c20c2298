/*
 * Checks the project's SHA-1 against known digests and against nettle, feeding the input whole and
 * in random pieces. A hasher takes any number of Update calls, then Final gives the digest, and
 * Burn clears it for a new message.
 */
#include <gtest/gtest.h>
#include <nettle/sha1.h>

#include <string>

#include "HexBytes.h"
#include "cipher/hash/SHA1.h"

namespace {

std::string DigestOf(TSHA1& h) {
  const auto& d = h.Final();
  return ToHex(d.data(), d.size());
}

void Feed(TSHA1& h, const std::string& s) { h.Update(reinterpret_cast<const std::uint8_t*>(s.data()), s.size()); }

TEST(SHA1, PublishedExamples) {
  struct Case {
    std::string message;
    const char* digest;
  } const cases[] = {
      {"abc", "A9993E364706816ABA3E25717850C26C9CD0D89D"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983E441C3BD26EBAAE4AA1F95129E5E54670F1"},
      {std::string(1000000, 'a'), "34AA973CD4C4DAA4F61EEB2BDBAD27316534016F"},
      {"", "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709"},
  };
  for (const auto& c : cases) {
    TSHA1 h;
    Feed(h, c.message);
    EXPECT_EQ(DigestOf(h), c.digest) << c.message.size();
  }
}

// Lengths around the padding boundaries, fed in uneven pieces, against nettle.
TEST(SHA1, AnyCutOfTheInputGivesTheReferenceDigest) {
  std::mt19937 rng(4);
  // Padding adds one marker byte and an 8-byte length: 55 bytes just fill a 64-byte block, while
  // 56 need a second one. The same step recurs at 119 and 120.
  for (std::size_t size : {1u, 55u, 56u, 63u, 64u, 65u, 119u, 120u, 128u, 1000u}) {
    const Bytes data = RandomBytes(rng, size);
    Bytes expected(SHA1_DIGEST_SIZE);
    sha1_ctx ref;
    sha1_init(&ref);
    sha1_update(&ref, data.size(), data.data());
    sha1_digest(&ref, expected.size(), expected.data());

    TSHA1 h;
    for (std::size_t at = 0; at < size;) {
      // A piece has 0 to 69 bytes, so empty updates and pieces longer than a block both occur.
      const std::size_t piece = std::min<std::size_t>(size - at, rng() % 70);
      h.Update(data.data() + at, piece);
      at += piece;
    }
    EXPECT_EQ(DigestOf(h), ToHex(expected)) << size;
  }
}

TEST(SHA1, BurnZeroesTheDigestAndStartsAnew) {
  TSHA1 h;
  Feed(h, "ab");
  // Final returns a reference into the hasher, so the wiping by Burn can be seen through it.
  const auto& digest = h.Final();
  h.Burn();
  EXPECT_EQ(digest, TSHA1::TDigest{});
  Feed(h, "abc");  // pending "ab" is gone
  EXPECT_EQ(DigestOf(h), "A9993E364706816ABA3E25717850C26C9CD0D89D");
}

}  // namespace
