/*
 * Drives the codec in memory through its states. Identifiers and a password lead to a key and
 * cmIdle; a changed identifier or registry takes it back to cmUnitialized, and the next operation
 * binds it again. CodecSetup supplies a codec already bound to Twofish in CBC with the password
 * "Passwort", and ciphertexts are compared with ReferenceLayout, built from the same password
 * bytes and a nonce. Other cases look at error texts, progress counts, aborting and the IV
 * callback.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CodecFixture.h"
#include "cipher/algorithm/CodecError.h"

namespace {

// Hands the message back instead of asserting, so callers can compare exact texts. Another
// exception type passes through and fails the test.
std::string EncryptError(CodecSetup& Setup) {
  TMemoryStream In, Out;
  Fill(In, Pattern(20));
  try {
    Setup.Codec.EncryptStream(In, Out);
  } catch (const ECodecError& Error) {
    return Error.what();
  }
  return "no exception";
}

TEST(CodecComponent, PasswordAfterTheIdentifiersDerivesTheKey) {
  CodecSetup Setup;
  EXPECT_EQ(Setup.Codec.Mode(), cmIdle);
  EXPECT_EQ(SavedKey(Setup.Codec.Key()), Utf16Bytes(u"Passwort"));
  EXPECT_EQ(Setup.Codec.Cipher(), u"[Twofish]");
  EXPECT_EQ(Setup.Codec.ChainMode(), u"CBC *");
}

TEST(CodecComponent, ChangingAnIdentifierDiscardsTheKeyUntilTheNextOperation) {
  CodecSetup Setup;
  Setup.Codec.SetChainModeId(u"native.CFB-8bit");
  EXPECT_EQ(Setup.Codec.Mode(), cmUnitialized);
  Setup.Codec.SetChainModeId(u"native.CBC");
  const Bytes Plain = Pattern(33);
  // The password is not given again, yet the ciphertext matches the one made from "Passwort".
  EXPECT_EQ(Setup.Encrypt(Plain, 3), ReferenceLayout(Utf16Bytes(u"Passwort")).Encrypt(NonceFor(3), Plain));
  EXPECT_EQ(Setup.Codec.Mode(), cmIdle);
}

TEST(CodecComponent, NonEmptyPasswordReKeysAtOnceAndEmptyKeepsTheOldKey) {
  CodecSetup Setup;
  Setup.Codec.SetPassword(u"Zweites");
  EXPECT_EQ(SavedKey(Setup.Codec.Key()), Utf16Bytes(u"Zweites"));
  Setup.Codec.SetPassword(u"");
  EXPECT_EQ(Setup.Codec.Mode(), cmIdle);
  EXPECT_EQ(SavedKey(Setup.Codec.Key()), Utf16Bytes(u"Zweites"));
  Setup.Codec.SetBlockCipherId(u"native.twofish");  // unbinds: the empty password now counts
  EXPECT_EQ(Setup.Codec.Key(), nullptr);
  EXPECT_EQ(EncryptError(Setup), "TSimpleCodec.Begin_EncryptMemory - Wrong mode.");
}

TEST(CodecComponent, UnknownIdentifiersEndInWrongMode) {
  for (const char16_t* Unknown : {u"stream", u"block", u"chain"}) {
    CodecSetup Setup;
    const std::u16string Id = u"native.unknown";
    // The first letter picks which one of the three identifiers is spoiled; the other two stay
    // valid.
    if (Unknown[0] == u's') Setup.Codec.SetStreamCipherId(Id);
    if (Unknown[0] == u'b') Setup.Codec.SetBlockCipherId(Id);
    if (Unknown[0] == u'c') Setup.Codec.SetChainModeId(Id);
    Setup.Codec.SetPassword(u"Passwort");
    const std::string Error = EncryptError(Setup);
    if (Unknown[0] == u'c')
      EXPECT_EQ(Error, "TSimpleCodec.Begin_EncryptMemory - Algorithms not set.") << "a key exists, but no mode";
    else
      EXPECT_EQ(Error, "TSimpleCodec.Begin_EncryptMemory - Wrong mode.");
  }
}

// Also while the codec encrypts, when it cannot let go of its algorithms: the registry's
// destruction goes on all the same, and the codec, told, no longer refers to it.
TEST(CodecComponent, DestroyedLibraryLeavesTheCodecUnbound) {
  for (const bool Encrypting : {false, true}) {
    SCOPED_TRACE(Encrypting ? "encrypting" : "idle");
    // Held by pointer so that the registry can be destroyed while the codec still lives.
    auto Library = std::make_unique<TCryptographicLibrary>();
    TCodec Codec;
    Codec.SetCryptoLibrary(Library.get());
    Codec.SetStreamCipherId(u"native.StreamToBlock");
    Codec.SetBlockCipherId(u"native.Twofish");
    Codec.SetChainModeId(u"native.CBC");
    Codec.SetPassword(u"Passwort");
    ASSERT_EQ(Codec.Mode(), cmIdle);
    TMemoryStream In, Out;
    if (Encrypting) Codec.Begin_EncryptMemory(Out);
    EXPECT_NO_THROW(Library.reset());
    EXPECT_EQ(Codec.CryptoLibrary(), nullptr);
    if (!Encrypting) {
      EXPECT_EQ(Codec.Mode(), cmUnitialized);
    }
    Fill(In, Pattern(5));
    EXPECT_THROW(Codec.EncryptStream(In, Out), ECodecError);
  }
}

TEST(CodecComponent, RegistryChangesUnbind) {
  CodecSetup Setup;
  Setup.Library.DeregisterHash(Setup.Library.HashIntfc(u"native.hash.MD5"));
  EXPECT_EQ(Setup.Codec.Mode(), cmUnitialized);
  // Here the key object stays although the mode drops, unlike after SetBlockCipherId with an empty
  // password, where Key() is null.
  EXPECT_NE(Setup.Codec.Key(), nullptr) << "the next use binds again";
}

TEST(CodecComponent, CountsAndSpeed) {
  CodecSetup Setup;
  // Speed is -1 before the first operation and again after Burn, which also gives up the binding.
  EXPECT_EQ(Setup.Codec.Speed(), -1);
  std::int64_t Reported = 0;
  Setup.Codec.SetOnProgress([&](TCodec* Sender, std::int64_t Count) {
    EXPECT_EQ(Sender, &Setup.Codec);
    Reported = Count;
    // True lets the operation go on; false, as in the next test, aborts it.
    return true;
  });
  Setup.Encrypt(Pattern(5000), 1);
  EXPECT_EQ(Reported, 5000);
  EXPECT_EQ(Setup.Codec.CountBytesProcessed(), 5000);
  EXPECT_EQ(Setup.Codec.EstimatedWorkLoad(), 5000);
  EXPECT_GE(Setup.Codec.Duration(), 0.0);
  Setup.Codec.Reset();
  EXPECT_EQ(Setup.Codec.CountBytesProcessed(), 0);
  EXPECT_EQ(Setup.Codec.EstimatedWorkLoad(), 0);
  Setup.Codec.Burn();
  EXPECT_EQ(Setup.Codec.Speed(), -1);
  EXPECT_EQ(Setup.Codec.Mode(), cmUnitialized);
}

TEST(CodecComponent, AbortedOperationReportsIt) {
  CodecSetup Setup;
  Setup.Codec.SetOnProgress([](TCodec*, std::int64_t) { return false; });
  const Bytes Cipher = Setup.Encrypt(Pattern(3000), 2);
  EXPECT_TRUE(Setup.Codec.isUserAborted());
  // A complete run gives the 8-byte nonce plus 3000 bytes, 3008 in all, so a smaller size shows
  // that the output was cut short.
  EXPECT_LT(Cipher.size(), 3008u);
}

TEST(CodecComponent, OnSetIVSeesTheIvBeforeItIsUsed) {
  CodecSetup Setup;
  Bytes Seen;
  Setup.Codec.SetOnSetIV([&](TMemoryStream& IV) {
    Seen = Content(IV);
    // Flips all bits of the first byte in place, so the IV used is certain to differ from the one
    // seen.
    IV.Memory()[0] ^= 0xFF;
  });
  const Bytes Plain = Pattern(20);
  const Bytes Cipher = Setup.Encrypt(Plain, 0x0102030405060708ull);
  Bytes Expected = NonceFor(0x0102030405060708ull);
  // The IV has 16 bytes: the 8-byte nonce and then 8 zeros. Only the nonce part is stored ahead of
  // the ciphertext.
  EXPECT_EQ(Bytes(Seen.begin(), Seen.begin() + 8), Expected);
  EXPECT_EQ(Bytes(Seen.begin() + 8, Seen.end()), Bytes(8, 0));
  Expected[0] ^= 0xFF;
  EXPECT_EQ(Cipher, ReferenceLayout(Utf16Bytes(u"Passwort")).Encrypt(Expected, Plain))
      << "the changed IV is stored and used";
}

}  // namespace
