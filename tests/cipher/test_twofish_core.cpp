/*
 * Tests the Twofish core functions directly, without cipher or key objects. TwofishExpandKey fills
 * a schedule once; the block and CBC functions then only read it, while the CBC ones also update a
 * chaining value that the caller owns. Expected results come from published answers and from
 * nettle, and the CBC tests vary the block count, the buffers and the split into calls.
 */
#include <gtest/gtest.h>
#include <nettle/cbc.h>
#include <nettle/twofish.h>

#include "HexBytes.h"
#include "cipher/twofish/TwofishCore.h"

namespace {

struct Schedule {
  TTwofishSchedule t;
  explicit Schedule(const Bytes& key) { TwofishExpandKey(key, t); }
  Bytes Encrypt(const Bytes& in) const {
    Bytes out(16);
    TwofishEncryptBlock(t, in.data(), out.data());
    return out;
  }
  Bytes Decrypt(const Bytes& in) const {
    Bytes out(16);
    TwofishDecryptBlock(t, in.data(), out.data());
    return out;
  }
};

struct NettleTwofish {
  twofish_ctx ctx{};
  explicit NettleTwofish(const Bytes& key) { twofish_set_key(&ctx, key.size(), key.data()); }
  // iv is taken by value because nettle advances it in place, and the caller still needs the
  // original.
  Bytes CBC(bool encrypt, Bytes iv, const Bytes& in) {
    Bytes out(in.size());
    if (encrypt)
      cbc_encrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(twofish_encrypt), 16, iv.data(), in.size(), out.data(),
                  in.data());
    else
      cbc_decrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(twofish_decrypt), 16, iv.data(), in.size(), out.data(),
                  in.data());
    return out;
  }
};

// The published known answers of the cipher's designers.
TEST(TwofishCore, KnownAnswers) {
  struct Case {
    const char *key, *plain, *cipher;
  } const cases[] = {
      {"00000000000000000000000000000000", "00000000000000000000000000000000", "9F589F5CF6122C32B6BFEC2F2AE8C35A"},
      {"0123456789ABCDEFFEDCBA98765432100011223344556677", "00000000000000000000000000000000",
       "CFD1D2E5A9BE9CDF501F13B892BD2248"},
      {"0123456789ABCDEFFEDCBA987654321000112233445566778899AABBCCDDEEFF", "00000000000000000000000000000000",
       "37527BE0052334B89F0CFCCAE87CFA20"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const Schedule s(FromHex(c.key));
    EXPECT_EQ(ToHex(s.Encrypt(FromHex(c.plain))), c.cipher);
    EXPECT_EQ(ToHex(s.Decrypt(FromHex(c.cipher))), c.plain);
  }
}

// The designers' iterated table: start from zero key and block; each step's key is the previous
// plaintext followed by the previous key, the next plaintext is the ciphertext.
TEST(TwofishCore, IteratedKnownAnswerChains) {
  struct Case {
    std::size_t keyBytes;
    const char *second, *third, *fortyNinth;
  } const cases[] = {
      {16, "D491DB16E7B1C39E86CB086B789F5419", "019F9809DE1711858FAAC3A3BA20FBC3", "5D9D4EEFFA9151575524F115815A12E0"},
      {24, "88B2B2706B105E36B446BB6D731A1E88", "39DA69D6BA4997D585B6DC073CA341B2", "E75449212BEEF9F4A390BD860A640941"},
      {32, "D43BB7556EA32E46F2A282B7D45B4E0D", "90AFE91BB288544F2C32DC239B2635E6", "37FE26FF1CF66175F5DDF4C33B97A205"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keyBytes);
    Bytes key(c.keyBytes), plain(16);
    for (int i = 1; i <= 49; ++i) {
      const Schedule s(key);
      const Bytes cipher = s.Encrypt(plain);
      ASSERT_EQ(s.Decrypt(cipher), plain);
      // Three steps have a listed ciphertext. The others are checked by decrypting back, and since
      // each step feeds the next, a wrong one would still show at step 49.
      const char* expected = i == 2 ? c.second : i == 3 ? c.third : i == 49 ? c.fortyNinth : nullptr;
      if (expected) {
        EXPECT_EQ(ToHex(cipher), expected) << "step " << i;
      }
      // Cut to size, a 16-byte key is the old plaintext alone, a 24-byte key adds the first 8
      // bytes of the old key and a 32-byte key the first 16. plain may be overwritten only once
      // this is built.
      Bytes next = plain;
      next.insert(next.end(), key.begin(), key.end());
      next.resize(c.keyBytes);
      key = next;
      plain = cipher;
    }
  }
}

TEST(TwofishCore, MatchesNettleForRandomKeysAndBlocks) {
  std::mt19937 rng(1);
  for (std::size_t keyBytes : {16u, 24u, 32u}) {
    for (int round = 0; round < 50; ++round) {
      const Bytes key = RandomBytes(rng, keyBytes), block = RandomBytes(rng, 16);
      twofish_ctx ctx{};
      twofish_set_key(&ctx, key.size(), key.data());
      Bytes expected(16);
      twofish_encrypt(&ctx, 16, expected.data(), block.data());
      const Schedule s(key);
      ASSERT_EQ(s.Encrypt(block), expected) << ToHex(key);
      ASSERT_EQ(s.Decrypt(expected), block) << ToHex(key);
    }
  }
}

TEST(TwofishCore, RefusesKeysOfUndefinedLength) {
  TTwofishSchedule t;
  // Nothing is padded at this level, not even an empty key; rounding up to a defined length
  // happens earlier, when a key is generated from a seed.
  for (std::size_t size : {0u, 8u, 15u, 17u, 33u}) {
    const Bytes key(size);
    EXPECT_THROW(TwofishExpandKey(key, t), std::invalid_argument) << size;
  }
}

TEST(TwofishCore, BlockFunctionsWorkInPlace) {
  const Schedule s(FromHex("0123456789ABCDEFFEDCBA987654321000112233445566778899AABBCCDDEEFF"));
  Bytes block(16);
  TwofishEncryptBlock(s.t, block.data(), block.data());
  EXPECT_EQ(ToHex(block), "37527BE0052334B89F0CFCCAE87CFA20");
  TwofishDecryptBlock(s.t, block.data(), block.data());
  EXPECT_EQ(block, Bytes(16));
}

// The multi-block paths against nettle's CBC for every count that exercises the interleaved
// groups and their remainder, separately and in place; the chaining value continues a run.
TEST(TwofishCore, CBCMatchesNettleForAllBlockCounts) {
  std::mt19937 rng(2);
  const Bytes key = RandomBytes(rng, 32);
  const Schedule s(key);
  NettleTwofish ref(key);
  for (std::size_t blocks = 0; blocks <= 40; ++blocks) {
    SCOPED_TRACE(blocks);
    const Bytes iv = RandomBytes(rng, 16), plain = RandomBytes(rng, 16 * blocks);
    const Bytes cipher = ref.CBC(true, iv, plain);
    // What the chaining value must be after a run: the last ciphertext block, or the untouched IV
    // when there are no blocks, where cipher.end() - 16 would be out of range.
    const Bytes lastCipher = blocks ? Bytes(cipher.end() - 16, cipher.end()) : iv;

    Bytes cv = iv, out(plain.size());
    TwofishEncryptCBC(s.t, cv.data(), plain.data(), out.data(), blocks);
    EXPECT_EQ(out, cipher);
    EXPECT_EQ(cv, lastCipher);

    // Every run with blocks moves cv on, so it is reset before the next one.
    cv = iv;
    TwofishDecryptCBC(s.t, cv.data(), cipher.data(), out.data(), blocks);
    EXPECT_EQ(out, plain);
    EXPECT_EQ(cv, lastCipher);

    Bytes inPlace = plain;
    cv = iv;
    TwofishEncryptCBC(s.t, cv.data(), inPlace.data(), inPlace.data(), blocks);
    EXPECT_EQ(inPlace, cipher);
    cv = iv;
    // Each plaintext block needs the ciphertext block before it, which an in-place run may already
    // have overwritten unless the function keeps a copy.
    TwofishDecryptCBC(s.t, cv.data(), inPlace.data(), inPlace.data(), blocks);
    EXPECT_EQ(inPlace, plain);
    EXPECT_EQ(cv, lastCipher);
  }
}

TEST(TwofishCore, CBCContinuesAcrossCalls) {
  std::mt19937 rng(3);
  const Bytes key = RandomBytes(rng, 16), iv = RandomBytes(rng, 16), plain = RandomBytes(rng, 16 * 11);
  const Schedule s(key);
  const Bytes cipher = NettleTwofish(key).CBC(true, iv, plain);
  Bytes cv = iv, out(plain.size());
  // Five blocks are 80 bytes. cv is not reset between the calls, so the second starts from the
  // fifth ciphertext block, as a single run of 11 would.
  TwofishEncryptCBC(s.t, cv.data(), plain.data(), out.data(), 5);
  TwofishEncryptCBC(s.t, cv.data(), plain.data() + 80, out.data() + 80, 6);
  EXPECT_EQ(out, cipher);
  cv = iv;
  // Split 6 and 5 this time, so the seam at byte 96 differs from the one used for encryption.
  TwofishDecryptCBC(s.t, cv.data(), cipher.data(), out.data(), 6);
  TwofishDecryptCBC(s.t, cv.data(), cipher.data() + 96, out.data() + 96, 5);
  EXPECT_EQ(out, plain);
}

}  // namespace
