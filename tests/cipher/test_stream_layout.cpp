/*
 * Checks the byte layout that the codec writes: an 8-byte nonce followed by as many ciphertext
 * bytes as there were plaintext bytes. The expected bytes come from ReferenceLayout, given the
 * same password bytes and the nonce that belongs to the seed, and the comparison runs in both
 * directions. Further tests cut the input into pieces, damage the nonce, repeat an encryption and
 * use another password.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "CodecFixture.h"

namespace {

constexpr std::uint64_t Seed = 0x0123456789ABCDEFull;

class StreamLayout : public ::testing::Test {
 protected:
  CodecSetup Setup;
  // Has to be built from the password that Setup uses, or no comparison below could match.
  ReferenceLayout Reference{Utf16Bytes(u"Passwort")};
};

TEST_F(StreamLayout, EveryLengthMatchesTheIndependentLayout) {
  std::vector<std::size_t> Lengths(101);
  for (std::size_t i = 0; i <= 100; ++i) Lengths[i] = i;
  // Sizes on both sides of 1024 and well beyond it, in addition to every length from 0 to 100.
  for (std::size_t Extra : {1023u, 1024u, 1025u, 1040u, 4097u, 70000u}) Lengths.push_back(Extra);
  for (std::size_t Length : Lengths) {
    const Bytes Plain = Pattern(Length);
    const Bytes Cipher = Setup.Encrypt(Plain, Seed);
    ASSERT_EQ(Cipher, Reference.Encrypt(NonceFor(Seed), Plain)) << "length " << Length;
    ASSERT_EQ(Cipher.size(), Length == 0 ? 0 : Length + 8);
  }
}

TEST_F(StreamLayout, IndependentFilesDecryptForEveryLength) {
  for (std::size_t Length = 0; Length <= 100; ++Length) {
    const Bytes Plain = Pattern(Length, 3);
    ASSERT_EQ(Setup.Decrypt(Reference.Encrypt(NonceFor(Seed + Length), Plain)), Plain) << "length " << Length;
  }
  const Bytes Large = Pattern(70001, 5);
  EXPECT_EQ(Setup.Decrypt(Reference.Encrypt(NonceFor(Seed), Large)), Large);
}

TEST_F(StreamLayout, OutputDoesNotDependOnHowTheInputIsCut) {
  // Counting the 8 nonce bytes, 1016 plaintext bytes give exactly 1024 to decrypt.
  for (std::size_t Length : {1u, 15u, 16u, 17u, 31u, 32u, 33u, 100u, 1000u, 1016u, 1032u, 2049u, 2056u, 3056u, 5000u}) {
    const Bytes Plain = Pattern(Length);
    const Bytes Expected = Reference.Encrypt(NonceFor(Seed), Plain);
    for (std::size_t Cut : {1u, 2u, 7u, 15u, 16u, 17u, 33u, 1024u, 1500u}) {
      // Reseeded for every cut, because the nonce is drawn from this shared generator and has to
      // equal NonceFor(Seed) each time.
      TRandomStream::Instance()->SetSeed(Seed);
      TMemoryStream Out;
      Setup.Codec.Begin_EncryptMemory(Out);
      for (std::size_t At = 0; At < Plain.size(); At += Cut)
        Setup.Codec.EncryptMemory(Plain.data() + At, static_cast<std::int64_t>(std::min(Cut, Plain.size() - At)));
      Setup.Codec.End_EncryptMemory();
      ASSERT_EQ(Content(Out), Expected) << "length " << Length << " cut " << Cut;

      TMemoryStream Back;
      Setup.Codec.Begin_DecryptMemory(Back);
      // With cuts of 1, 2 and 7 the nonce itself arrives in several pieces.
      for (std::size_t At = 0; At < Expected.size(); At += Cut)
        Setup.Codec.DecryptMemory(Expected.data() + At, static_cast<std::int64_t>(std::min(Cut, Expected.size() - At)));
      Setup.Codec.End_DecryptMemory();
      ASSERT_EQ(Content(Back), Plain) << "length " << Length << " cut " << Cut;
    }
  }
}

TEST_F(StreamLayout, NonceOnlyFilesDecryptToNothing) {
  for (std::size_t Length = 0; Length <= 8; ++Length) EXPECT_TRUE(Setup.Decrypt(Pattern(Length)).empty()) << Length;
}

TEST_F(StreamLayout, ChangedNonceSpoilsOnlyTheFirstBlock) {
  const Bytes Plain = Pattern(48);
  Bytes Cipher = Setup.Encrypt(Plain, Seed);
  EXPECT_EQ(Setup.Decrypt(Cipher), Plain);
  // Only the first block depends on the IV in CBC: a changed nonce spoils exactly that block.
  Cipher[0] ^= 1;
  const Bytes Spoiled = Setup.Decrypt(Cipher);
  EXPECT_NE(Bytes(Spoiled.begin(), Spoiled.begin() + 16), Bytes(Plain.begin(), Plain.begin() + 16));
  EXPECT_EQ(Bytes(Spoiled.begin() + 16, Spoiled.end()), Bytes(Plain.begin() + 16, Plain.end()));
}

TEST_F(StreamLayout, FreshNoncesMakeEveryEncryptionDifferent) {
  TRandomStream::Instance()->Randomize();
  const Bytes Plain = Pattern(40);
  TMemoryStream In, First, Second;
  Fill(In, Plain);
  Setup.Codec.EncryptStream(In, First);
  // In is not rewound in between, yet both results must decrypt to all of Plain, so each call has
  // to start at the beginning of the content.
  Setup.Codec.EncryptStream(In, Second);
  const Bytes a = Content(First), b = Content(Second);
  ASSERT_EQ(a.size(), 48u);
  EXPECT_NE(Bytes(a.begin(), a.begin() + 8), Bytes(b.begin(), b.begin() + 8));
  // After the nonce comes the first block, then the remaining 24 bytes; chaining has to carry the
  // difference into those too.
  EXPECT_NE(Bytes(a.begin() + 8, a.begin() + 24), Bytes(b.begin() + 8, b.begin() + 24));
  EXPECT_NE(Bytes(a.begin() + 24, a.end()), Bytes(b.begin() + 24, b.end()));
  EXPECT_EQ(Setup.Decrypt(a), Plain);
  EXPECT_EQ(Setup.Decrypt(b), Plain);
}

TEST_F(StreamLayout, WrongPasswordYieldsOtherBytesOfTheRightLength) {
  const Bytes Plain = Pattern(45);
  const Bytes Cipher = Setup.Encrypt(Plain, Seed);
  CodecSetup Other(u"Falsch");
  // Nothing reports the wrong password: the 53 bytes simply give 45 different ones.
  const Bytes Wrong = Other.Decrypt(Cipher);
  EXPECT_EQ(Wrong.size(), Plain.size());
  EXPECT_NE(Wrong, Plain);
}

}  // namespace
