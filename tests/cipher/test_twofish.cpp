/*
 * Tests Twofish from the cipher object downwards, with nettle as the outside reference. A seed
 * stream goes through GenerateKey to a key, and MakeBlockCodec turns that key into the codec that
 * does the work; Keyed bundles these steps. The tests follow the seed through padding, saving,
 * loading and burning, then check the codec's single-block, stream and CBC entry points against
 * each other and against known ciphertext.
 */
#include <gtest/gtest.h>
#include <nettle/twofish.h>

#include <algorithm>
#include <typeinfo>

#include "HexBytes.h"
#include "cipher/stream/MemoryStream.h"
#include "cipher/twofish/TwoFish.h"
#include "cipher/twofish/TwofishBlockCodec.h"
#include "cipher/twofish/TwofishKey.h"

namespace {

// Writes at the current position and leaves it after the new bytes, which the save and load test
// depends on.
void Append(TMemoryStream& s, const Bytes& bytes) { s.Write(bytes.data(), static_cast<std::int64_t>(bytes.size())); }

Bytes Content(TMemoryStream& s) { return Bytes(s.Memory(), s.Memory() + s.Size()); }

Bytes NettleEncrypt(const Bytes& key, const Bytes& block) {
  twofish_ctx ctx{};
  twofish_set_key(&ctx, key.size(), key.data());
  Bytes out(16);
  twofish_encrypt(&ctx, 16, out.data(), block.data());
  return out;
}

struct Keyed {
  std::shared_ptr<TTwoFish> cipher = std::make_shared<TTwoFish>();
  std::unique_ptr<TSymetricKey> key;
  std::shared_ptr<IBlockCodec> codec;
  explicit Keyed(const Bytes& seed) {
    TMemoryStream s;
    Append(s, seed);  // the whole content counts, wherever the position is
    key = cipher->GenerateKey(s);
    codec = cipher->MakeBlockCodec(*key);
  }
  Bytes Encrypt(const Bytes& block) {
    Bytes out(16);
    codec->EncryptBlock(block.data(), out.data());
    return out;
  }
};

TEST(TwoFish, DescriptorAnswers) {
  auto cipher = std::make_shared<TTwoFish>();
  EXPECT_EQ(cipher->DisplayName(), u"Twofish");
  EXPECT_EQ(cipher->ProgId(), u"native.Twofish");
  EXPECT_EQ(cipher->Features().Value(), 128);
  EXPECT_EQ(cipher->WikipediaReference(), u"Twofish");
  EXPECT_EQ(cipher->BlockSize(), 128);
  EXPECT_EQ(cipher->KeySize(), 256);
  EXPECT_EQ(cipher->SeedByteSize(), 32);
  const IControlObject& control = *cipher;
  ASSERT_NE(control.ControlObject(), nullptr);
  EXPECT_EQ(FindIntegerRange(*control.ControlObject(), u"seedbytesize"), (IntegerRange{1, 32}));
  EXPECT_EQ(FindIntegerRange(*control.ControlObject(), u"KeySize"), std::nullopt);
}

TEST(TwoFish, SelfTestTripleIsHexTextOfARealAnswer) {
  auto cipher = std::make_shared<TTwoFish>();
  const Bytes keyText = cipher->SelfTest_Key(), plainText = cipher->SelfTest_Plaintext(),
              cipherText = cipher->SelfTest_Ciphertext();
  // The triple is hex text, two characters to a byte: 48 for a 24-byte key, 32 for a 16-byte
  // block. It must be decoded before use.
  ASSERT_EQ(keyText.size(), 48u);
  ASSERT_EQ(plainText.size(), 32u);
  ASSERT_EQ(cipherText.size(), 32u);
  const auto text = [](const Bytes& b) { return std::string(b.begin(), b.end()); };
  Keyed k(FromHex(text(keyText)));
  EXPECT_EQ(ToHex(k.Encrypt(FromHex(text(plainText)))), text(cipherText));
}

// Any seed length gives a key of its first 32 bytes, zero-padded to the next defined length.
TEST(TwoFish, SeedLengthChoosesKeyLength) {
  const struct {
    std::size_t seed, keyBits;
  } cases[] = {{0, 128},  {1, 128},  {15, 128}, {16, 128}, {17, 192}, {20, 192},
               {24, 192}, {25, 256}, {31, 256}, {32, 256}, {33, 256}, {40, 256}};
  std::mt19937 rng(5);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seed);
    const Bytes seed = RandomBytes(rng, c.seed), block = RandomBytes(rng, 16);
    // Rebuilds the expected key by hand: at most 32 seed bytes, then resize pads with zeros. A
    // 17-byte seed gets 7 zeros to reach 24 bytes, while a 40-byte seed loses its last 8.
    Bytes key(seed.begin(), seed.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(c.seed, 32)));
    key.resize(c.keyBits / 8);
    Keyed k(seed);
    EXPECT_EQ(k.Encrypt(block), NettleEncrypt(key, block));
    // The key keeps the seed whole, even the part past byte 32 that the cipher ignores.
    EXPECT_EQ(static_cast<TTwofishKey&>(*k.key).KeySeed(), seed);
  }
}

// A seed stream that reports more bytes than it delivers: the rest of the seed stays zero.
TEST(TwoFish, UndeliveredSeedBytesStayZero) {
  struct ShortStream : TStream {
    // Never signals the end, so a loop reading until 20 bytes are in would fill the seed with
    // 0xAB. The ten zeros expected below hold only if the seed is taken in a single Read.
    std::int64_t Read(void* Buffer, std::int64_t Count) override {
      const std::int64_t n = std::min<std::int64_t>(Count, 10);
      std::fill_n(static_cast<std::uint8_t*>(Buffer), n, 0xAB);
      return n;
    }
    std::int64_t Write(const void*, std::int64_t) override { return 0; }
    std::int64_t Seek(std::int64_t, TSeekOrigin) override { return 0; }
    std::int64_t Size() override { return 20; }
    void SetSize(std::int64_t) override {}
  } seed;
  auto key = TTwofishKey::GenerateFromSeed(seed);
  Bytes expected(20);
  std::fill_n(expected.begin(), 10, 0xAB);
  EXPECT_EQ(key->KeySeed(), expected);
}

TEST(TwoFish, SavedKeyIsItsWholeSeedAndLoadsBack) {
  std::mt19937 rng(6);
  const Bytes seed = RandomBytes(rng, 40), block = RandomBytes(rng, 16);
  Keyed original(seed);
  TMemoryStream store;
  Append(store, FromHex("AABB"));  // the key goes at the position, after these
  original.key->SaveToStream(store);
  EXPECT_EQ(ToHex(Content(store)), "AABB" + ToHex(seed));

  TMemoryStream saved;
  Append(saved, seed);
  // The position is at the end of saved here, so loading must take the content from its start.
  auto loaded = original.cipher->LoadKeyFromStream(saved);
  auto codec = original.cipher->MakeBlockCodec(*loaded);
  Bytes out(16);
  codec->EncryptBlock(block.data(), out.data());
  EXPECT_EQ(out, original.Encrypt(block));
  EXPECT_EQ(out, NettleEncrypt(Bytes(seed.begin(), seed.begin() + 32), block));
}

TEST(TwoFish, BurnEmptiesTheSeedAndZeroesTheTables) {
  Keyed k(Bytes(20, 0x5A));
  auto& key = static_cast<TTwofishKey&>(*k.key);
  // With the seed gone as well as the tables, a burnt key saves as nothing, which the empty store
  // below confirms.
  key.Burn();
  EXPECT_TRUE(key.KeySeed().empty());
  EXPECT_EQ(key.SubKeys(), TSubKeys{});
  EXPECT_EQ(key.SBox(), TSBox{});
  EXPECT_EQ(key.SBoxBytes(), TSBoxBytes{});
  TMemoryStream store;
  key.SaveToStream(store);
  EXPECT_EQ(store.Size(), 0);
}

TEST(TwoFish, StreamBlockOperationsUseTheFirstBlockAndWorkInPlace) {
  Keyed k(FromHex("0123456789ABCDEFFEDCBA98765432100011223344556677"));
  TMemoryStream s(20);
  s.SetPosition(7);
  // The 20 bytes are zeros, so the result is the known answer for a zero block. Position 7 neither
  // selects the block nor moves.
  k.codec->Encrypt_Block(s, s);
  EXPECT_EQ(ToHex(s.Memory(), 16), "CFD1D2E5A9BE9CDF501F13B892BD2248");
  EXPECT_EQ(s.Position(), 7);
  EXPECT_EQ(s.Size(), 20);

  TMemoryStream plain(16);
  k.codec->Decrypt_Block(plain, s);  // plaintext first, as for encryption
  EXPECT_EQ(Content(plain), Bytes(16));
  k.codec->Decrypt_Block(s, s);
  EXPECT_EQ(Bytes(s.Memory(), s.Memory() + 16), Bytes(16));
}

// The codec's CBC runs against its own single-block path, in place included.
TEST(TwoFish, CBCRunsAgreeWithSingleBlocks) {
  std::mt19937 rng(7);
  Keyed k(RandomBytes(rng, 24));
  const Bytes iv = RandomBytes(rng, 16), plain = RandomBytes(rng, 16 * 9);
  Bytes expected(plain.size()), prev = iv;
  for (std::size_t i = 0; i < plain.size(); i += 16) {
    Bytes x(16);
    // CBC by hand: each block is XORed with the previous ciphertext, the first with the IV, and
    // prev ends up as the last ciphertext block.
    for (int j = 0; j < 16; ++j) x[j] = plain[i + j] ^ prev[j];
    prev = k.Encrypt(x);
    std::copy(prev.begin(), prev.end(), expected.begin() + static_cast<std::ptrdiff_t>(i));
  }
  Bytes data = plain, cv = iv;
  k.codec->EncryptCBC(cv.data(), data.data(), data.data(), 9);
  EXPECT_EQ(data, expected);
  EXPECT_EQ(cv, prev);
  cv = iv;
  // In place, the plaintext overwrites the ciphertext, so the last ciphertext block must be saved
  // before it is lost; cv has to end up holding it.
  k.codec->DecryptCBC(cv.data(), data.data(), data.data(), 9);
  EXPECT_EQ(data, plain);
  EXPECT_EQ(cv, prev);
}

TEST(TwoFish, BlockCodecNeedsATwofishKey) {
  struct ForeignKey : TSymetricKey {
    void SaveToStream(TStream&) override {}
    void Burn() override {}
  } foreign;
  auto cipher = std::make_shared<TTwoFish>();
  // A key of another class must be refused with an exception, not read as if it were a
  // TTwofishKey.
  EXPECT_THROW(cipher->MakeBlockCodec(foreign), std::bad_cast);
}

}  // namespace
