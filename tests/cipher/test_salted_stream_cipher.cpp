/*
 * Shows that the codec itself puts eight random bytes in front of the output of a stream cipher
 * and removes them on decryption. A custom cipher registered through library callbacks copies its
 * input unchanged, so the ciphertext is just the salt followed by the plaintext. Seeding the
 * shared random stream makes the salt predictable. The last test drives the stream that drops the
 * salt on its own, without a codec.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "CodecFixture.h"
#include "cipher/adapter/StreamCipher.h"
#include "cipher/algorithm/CodecError.h"
#include "cipher/stream/DesalinationWriteStream.h"

namespace {

// A user-defined stream cipher that passes bytes through, to show the engine's salt handling.
// Also notes the position and size of every piece it is handed.
struct PassThroughEncryptor : IStreamEncryptor {
  explicit PassThroughEncryptor(TStream& Out) : Target(Out) {}
  void Encrypt(TStream& Plaintext) override {
    // Noted before the copy, which moves the position of the source.
    Pieces.emplace_back(Plaintext.Position(), Plaintext.Size());
    Target.CopyFrom(Plaintext, 0);
  }
  void End_Encrypt() override {}
  void Reset() override {}
  // Refers to the caller's output stream, which must outlive the encryptor.
  TStream& Target;
  // Static because the codec creates the encryptor and the test never holds it. The list grows
  // over all runs, so a test must clear it before it counts pieces.
  static inline std::vector<std::pair<std::int64_t, std::int64_t>> Pieces;
};

struct PassThroughDecryptor : IStreamDecryptor {
  explicit PassThroughDecryptor(TStream& Out) : Target(Out) {}
  void Decrypt(TStream& Ciphertext) override { Target.CopyFrom(Ciphertext, 0); }
  void End_Decrypt() override {}
  void Reset() override {}
  TStream& Target;
};

// The cipher ignores its key, so this one stores nothing and has nothing to wipe.
struct SeedOnlyKey : TSymetricKey {
  void SaveToStream(TStream&) override {}
  void Burn() override {}
};

class SaltedStreamCipher : public ::testing::Test {
 protected:
  // The order matters: the callbacks are in place before the codec selects the cipher by its id,
  // and the password comes last because setting it generates the key.
  void SetUp() override {
    Library.CustomCipher().SetProgId(u"test.PassThrough");
    Library.SetOnCustomCipherGenerateKey(
        [](TCryptographicLibrary*, TStream&) { return std::make_unique<SeedOnlyKey>(); });
    Library.SetOnCustomCipherStart_Encrypt([](TCryptographicLibrary*, TSymetricKey*, TStream& Out) {
      return std::make_unique<PassThroughEncryptor>(Out);
    });
    Library.SetOnCustomCipherStart_Decrypt([](TCryptographicLibrary*, TSymetricKey*, TStream& Out) {
      return std::make_unique<PassThroughDecryptor>(Out);
    });
    Codec.SetCryptoLibrary(&Library);
    Codec.SetStreamCipherId(u"test.PassThrough");
    Codec.SetPassword(u"Passwort");
  }

  // Declared before the codec, so it is destroyed after it; the codec keeps working with this
  // library through the pointer given in SetUp.
  TCryptographicLibrary Library;
  TCodec Codec;
};

TEST_F(SaltedStreamCipher, EightRandomBytesLeadTheCiphertextAndAreDroppedAgain) {
  ASSERT_EQ(Codec.Mode(), cmIdle);
  const Bytes Plain = Pattern(3000);
  TMemoryStream In, Cipher, Back;
  Fill(In, Plain);
  TRandomStream::Instance()->SetSeed(0x1122334455667788ull);
  Codec.EncryptStream(In, Cipher);
  Bytes Expected = NonceFor(0x1122334455667788ull);
  Expected.insert(Expected.end(), Plain.begin(), Plain.end());
  EXPECT_EQ(Content(Cipher), Expected);
  // The plaintext stream is the first argument here too, although it is the output.
  Codec.DecryptStream(Back, Cipher);
  EXPECT_EQ(Content(Back), Plain);
}

TEST_F(SaltedStreamCipher, FedBytesArriveInPiecesOfAtMost1024AtPositionZero) {
  const Bytes Plain = Pattern(2500);
  TMemoryStream Cipher;
  PassThroughEncryptor::Pieces.clear();
  TRandomStream::Instance()->SetSeed(3);
  Codec.Begin_EncryptMemory(Cipher);
  Codec.EncryptMemory(Plain.data(), static_cast<std::int64_t>(Plain.size()));
  Codec.End_EncryptMemory();
  using Piece = std::pair<std::int64_t, std::int64_t>;
  // The salt arrives as a piece of its own, then 2500 bytes as 1024 + 1024 + 452. Each piece
  // starts at position 0, so a cipher may read its stream from the start.
  EXPECT_EQ(PassThroughEncryptor::Pieces, (std::vector<Piece>{{0, 8}, {0, 1024}, {0, 1024}, {0, 452}}));
  Bytes Expected = NonceFor(3);
  Expected.insert(Expected.end(), Plain.begin(), Plain.end());
  EXPECT_EQ(Content(Cipher), Expected);
}

// With no plaintext not even the salt is written, so an empty input gives an empty output.
TEST_F(SaltedStreamCipher, EmptyInputGetsNoSalt) {
  TMemoryStream In, Cipher;
  Codec.EncryptStream(In, Cipher);
  EXPECT_EQ(Cipher.ContentSize(), 0);
}

// The first write of 5 bytes is swallowed whole and the second loses its first 3, which leaves 12
// of 20 in the target. Both still report their full count, since a smaller one would look like a
// failed write to the caller.
TEST(DesalinationWriteStream, DropsTheSaltThenPassesEverythingOn) {
  TMemoryStream Target;
  TDesalinationWriteStream Absorber(&Target, 8);
  const Bytes Data = Pattern(20);
  EXPECT_EQ(Absorber.Write(Data.data(), 5), 5);
  EXPECT_EQ(Absorber.Write(Data.data() + 5, 15), 15);
  EXPECT_EQ(Absorber.SaltVolume(), 0);
  EXPECT_EQ(Content(Target), Bytes(Data.begin() + 8, Data.end()));
  std::uint8_t Byte = 0;
  EXPECT_EQ(Absorber.Read(&Byte, 1), 0);
  EXPECT_EQ(Absorber.Size(), 0);
  // Seeking is passed on to the target, unlike reading and size, which give 0.
  EXPECT_EQ(Absorber.Seek(2, TSeekOrigin::soBeginning), 2);
  EXPECT_EQ(Target.Position(), 2);
}

}  // namespace
