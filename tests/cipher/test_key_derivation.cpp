/*
 * Checks how a password turns into the codec's key, with expected values computed apart from the
 * code under test. A password whose UTF-16 bytes fit the seed range declared by the cipher is the
 * seed itself; otherwise it is encoded to single bytes, hashed with SHA-1, and the digest is
 * repeated or cut to fit. The parameterised cases compare the saved key and also a ciphertext made
 * with it, and the later tests vary the encoding callback, the seed range and the empty password.
 */
#include <gcrypt.h>
#include <gtest/gtest.h>

#include <array>
#include <span>
#include <string>

#include "CodecFixture.h"
#include "cipher/algorithm/CodecError.h"
#include "cipher/twofish/TwoFish.h"

namespace {

// The digest comes from libgcrypt, so an error in the project's own SHA-1 cannot cancel out. The
// buffer must hold 20 bytes, the length gcrypt writes for SHA-1.
Bytes Sha1(const std::string& Data) {
  Bytes Digest(20);
  gcry_md_hash_buffer(GCRY_MD_SHA1, Digest.data(), Data.data(), Data.size());
  return Digest;
}

struct DerivationCase {
  const char* Name;
  std::u16string Password;
  Bytes Seed;  // the key material before Twofish's zero padding
};

class KeyDerivation : public ::testing::TestWithParam<DerivationCase> {};

// The number 77 fixes the nonce on both sides, so the whole ciphertext can be compared and not
// just its length.
TEST_P(KeyDerivation, SeedAndCiphertextMatchTheIndependentRule) {
  const DerivationCase& Case = GetParam();
  CodecSetup Setup(Case.Password);
  ASSERT_EQ(Setup.Codec.Mode(), cmIdle);
  EXPECT_EQ(SavedKey(Setup.Codec.Key()), Case.Seed);
  const Bytes Plain = Pattern(16);
  EXPECT_EQ(Setup.Encrypt(Plain, 77), ReferenceLayout(Case.Seed).Encrypt(NonceFor(77), Plain));
}

// The cases sit on both sides of 16 units, which is 32 bytes. The umlaut case counts 9 units for
// the word, 2 for the surrogate pair, 1 for the euro sign and 4 digits, so it is still used raw.
// One unit more, as in SeventeenUnits, brings in encoding and hash.
INSTANTIATE_TEST_SUITE_P(
    Passwords, KeyDerivation,
    ::testing::Values(
        DerivationCase{"OneUnit", u"a", {'a', 0}},
        DerivationCase{"SixteenUnits", u"Passwort12345678", Utf16Bytes(u"Passwort12345678")},
        DerivationCase{"SixteenUnitsWithUmlautEuroAndSurrogatePair", u"Schl\u00FCssel\U0001F600\u20AC1234",
                       Utf16Bytes(u"Schl\u00FCssel\U0001F600\u20AC1234")},
        DerivationCase{"SeventeenUnits", u"Passwort123456789", Sha1("Passwort123456789")},
        DerivationCase{"LongWithUmlautsAndEuro", u"K\u00E4sebr\u00F6tchen f\u00FCr 5\u20AC",
                       Sha1("K\xE4sebr\xF6tchen f\xFCr 5\x80")},
        DerivationCase{"LongWithUnmappableCharacter", u"Passwort-mit-\u4E2D-Zeichen", Sha1("Passwort-mit-?-Zeichen")}),
    [](const ::testing::TestParamInfo<DerivationCase>& Info) { return std::string(Info.param.Name); });

// Both ideographs become '?' in the encoding, so the hash input is the same.
TEST(KeyDerivationRules, CharactersReplacedAlikeGiveTheSameLongKey) {
  CodecSetup First(u"Passwort-mit-\u4E2D-Zeichen");
  CodecSetup Second(u"Passwort-mit-\u65E5-Zeichen");
  EXPECT_EQ(SavedKey(First.Codec.Key()), SavedKey(Second.Codec.Key()));
}

TEST(KeyDerivationRules, ShortPasswordsDoNotUseTheEncoding) {
  CodecSetup Setup;
  int Calls = 0;
  Setup.Codec.SetEncoding([&](std::u16string_view) {
    ++Calls;
    return std::string("x");
  });
  Setup.Codec.SetPassword(u"Sechzehn-Zeichen");
  EXPECT_EQ(Calls, 0);
  Setup.Codec.SetPassword(u"Siebzehn-Zeichen!");
  EXPECT_EQ(Calls, 1);
  // The hash covers what the callback returned, not the password.
  EXPECT_EQ(SavedKey(Setup.Codec.Key()), Sha1("x"));
}

// Twofish with another declared seed range, to show how the digest is fitted to it.
class RangedTwofish : public TTwoFish {
 public:
  explicit RangedTwofish(IntegerRange Range) : FRanges{{{u"seedbytesize", Range}}} {}
  std::span<const TOperationRange> OperationRanges() const override { return FRanges; }

 private:
  // OperationRanges returns a span into this array, so the span is valid only while the cipher
  // lives.
  std::array<TOperationRange, 1> FRanges;
};

Bytes KeyWithRange(IntegerRange Range, const std::u16string& Password) {
  CodecSetup Setup;
  // Registered before the password is set, so that the key is derived under this range.
  Setup.Library.RegisterBlockCipher(std::make_shared<RangedTwofish>(Range));
  Setup.Codec.SetPassword(Password);
  return SavedKey(Setup.Codec.Key());
}

// The two bytes of "a" lie below both larger ranges, so its digest is repeated up to the lower
// bound: 20 + 12 = 32 and 20 + 20 + 5 = 45, not 60. Above a range the digest is cut to the upper
// bound.
TEST(KeyDerivationRules, DigestIsRepeatedOrCutToTheDeclaredRange) {
  const Bytes Digest = Sha1("a");
  Bytes Repeated = Digest;
  Repeated.insert(Repeated.end(), Digest.begin(), Digest.begin() + 12);
  EXPECT_EQ(KeyWithRange({32, 32}, u"a"), Repeated);
  Bytes Twice = Digest;
  Twice.insert(Twice.end(), Digest.begin(), Digest.end());
  Twice.insert(Twice.end(), Digest.begin(), Digest.begin() + 5);
  EXPECT_EQ(KeyWithRange({45, 60}, u"a"), Twice);
  const Bytes Long = Sha1("abcdefgh");
  EXPECT_EQ(KeyWithRange({1, 8}, u"abcdefgh"), Bytes(Long.begin(), Long.begin() + 8)) << "16 bytes lie above the range";
  EXPECT_EQ(KeyWithRange({1, 8}, u"abcd"), Utf16Bytes(u"abcd"));
}

TEST(KeyDerivationRules, EmptyPasswordLeavesTheEngineWithoutKey) {
  CodecSetup Setup(u"");
  EXPECT_EQ(Setup.Codec.Mode(), cmUnitialized);
  EXPECT_EQ(Setup.Codec.Key(), nullptr);
}

}  // namespace
