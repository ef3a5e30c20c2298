/*
 * Runs the stream codec over a toy block cipher whose block size each test picks, so that sizes
 * other than 16 bytes are covered. WithToy registers the factory MakeToy with the library in a
 * CodecSetup, selects the cipher by the returned id and sets a password; the block work then falls
 * to ToyCodec, a reversible byte shuffle. The tests check round trips, the nonce bytes at the
 * front of the output and the refusal of a block size of zero.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CodecFixture.h"
#include "cipher/algorithm/CodecError.h"

namespace {

struct NoKey : TSymetricKey {
  void SaveToStream(TStream&) override {}
  void Burn() override {}
};

// An invertible toy transform on blocks of any size, to run the adapter's generic paths.
class ToyCodec : public IBlockCodec {
 public:
  explicit ToyCodec(std::size_t Size) : FSize(Size) {}
  std::size_t BlockBytes() const override { return FSize; }
  // Rotates the block left by one byte and XORs position i with 0x5A + i: with 4 bytes, Out[0] is
  // In[1] ^ 0x5A and Out[3] is In[0] ^ 0x5D. Working from a copy lets In and Out be the same
  // buffer.
  void EncryptBlock(const std::uint8_t* In, std::uint8_t* Out) override {
    Bytes Copy(In, In + FSize);
    for (std::size_t i = 0; i < FSize; ++i) Out[i] = static_cast<std::uint8_t>(Copy[(i + 1) % FSize] ^ (0x5A + i));
  }
  // Undoes EncryptBlock by sending byte i back to i + 1 under the same mask; the last byte wraps
  // to index 0.
  void DecryptBlock(const std::uint8_t* In, std::uint8_t* Out) override {
    Bytes Copy(In, In + FSize);
    for (std::size_t i = 0; i < FSize; ++i) Out[(i + 1) % FSize] = static_cast<std::uint8_t>(Copy[i] ^ (0x5A + i));
  }

 private:
  std::size_t FSize;
};

class ToyCipher : public IBlockCipher {
 public:
  ToyCipher(std::u16string ProgId, int BlockBytes) : FProgId(std::move(ProgId)), FBlockBytes(BlockBytes) {}
  std::u16string DisplayName() const override { return u"Toy"; }
  std::u16string ProgId() const override { return FProgId; }
  TAlgorithmicFeatureSet Features() const override { return {afForTestOnly}; }
  std::u16string DefinitionURL() const override { return {}; }
  std::u16string WikipediaReference() const override { return {}; }
  std::unique_ptr<TSymetricKey> GenerateKey(TStream&) override { return std::make_unique<NoKey>(); }
  std::unique_ptr<TSymetricKey> LoadKeyFromStream(TStream&) override { return std::make_unique<NoKey>(); }
  // Counted in bits, while ToyCodec counts bytes: 24 bytes are reported as 192.
  int BlockSize() const override { return FBlockBytes * 8; }
  int KeySize() const override { return 0; }
  int SeedByteSize() const override { return 4; }
  std::shared_ptr<IBlockCodec> MakeBlockCodec(TSymetricKey&) override {
    return std::make_shared<ToyCodec>(static_cast<std::size_t>(FBlockBytes));
  }
  std::vector<std::uint8_t> SelfTest_Key() const override { return {}; }
  std::vector<std::uint8_t> SelfTest_Plaintext() const override { return {}; }
  std::vector<std::uint8_t> SelfTest_Ciphertext() const override { return {}; }

 private:
  std::u16string FProgId;
  int FBlockBytes;
};

std::shared_ptr<IBlockCipher> MakeToy(const std::u16string& ProgId, const std::u16string&, TAlgorithmicFeatureSet,
                                      int BlockSizeInBytes) {
  return std::make_shared<ToyCipher>(ProgId, BlockSizeInBytes);
}

CodecSetup& WithToy(CodecSetup& Setup, int BlockBytes) {
  const std::u16string Id = Setup.Library.RegisterSimpleBlockTransform(MakeToy, u"test.Toy", u"Toy", {}, BlockBytes);
  Setup.Codec.SetBlockCipherId(Id);
  Setup.Codec.SetPassword(u"Passwort");
  return Setup;
}

TEST(SmallBlockCiphers, EveryLengthRoundTripsBehindAnEightByteNonce) {
  // Block sizes below, equal to and above the 8-byte nonce.
  for (int BlockBytes : {4, 8, 24}) {
    CodecSetup Setup;
    WithToy(Setup, BlockBytes);
    for (std::size_t Length = 0; Length <= 60; ++Length) {
      const Bytes Plain = Pattern(Length);
      const Bytes Cipher = Setup.Encrypt(Plain, 99);
      // Empty input stays empty, without even a nonce; anything else grows by exactly 8 bytes with
      // no padding, so 5 bytes become 13.
      ASSERT_EQ(Cipher.size(), Length == 0 ? 0 : Length + 8) << BlockBytes << "/" << Length;
      ASSERT_EQ(Setup.Decrypt(Cipher), Plain) << BlockBytes << "/" << Length;
    }
  }
}

TEST(SmallBlockCiphers, BlocksShorterThanTheNonceCarryTheRestAsSalt) {
  CodecSetup Setup;
  WithToy(Setup, 4);
  // The seed's low byte comes first in the nonce, so a 4-byte IV takes 1, 2, 3, 4.
  const Bytes Cipher = Setup.Encrypt(Pattern(20), 0x0807060504030201ull);
  EXPECT_EQ(Bytes(Cipher.begin(), Cipher.begin() + 4), (Bytes{1, 2, 3, 4})) << "only the IV's bytes are stored";
}

TEST(SmallBlockCiphers, ZeroBlockSizeIsRefused) {
  CodecSetup Setup;
  WithToy(Setup, 0);
  TMemoryStream In, Out;
  Fill(In, Pattern(10));
  try {
    // Setup with a size of 0 goes through; the error comes only when encryption starts, before a
    // byte reaches Out.
    Setup.Codec.EncryptStream(In, Out);
    FAIL();
  } catch (const ECodecError& Error) {
    EXPECT_STREQ(Error.what(), "TStreamToBlock_Adapter.Start_Encrypt - Block size not supported.");
  }
  EXPECT_EQ(Out.ContentSize(), 0);
}

}  // namespace
