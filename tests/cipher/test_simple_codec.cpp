/*
 * Drives the codec engine below its public wrapper through its states: without key, idle,
 * encrypting and decrypting. The helper class sets the three algorithms, takes a password and
 * begins an operation as the wanted state requires. Tables of cases then check the exact error
 * texts for calls made in the wrong state and for algorithms that cannot be used. The remaining
 * tests follow the state changes, the order in which an operation and its key are released, the
 * loading of saved keys, an abort by the progress handler, and CFB 8-bit chaining.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CodecFixture.h"
#include "cipher/algorithm/CodecError.h"
#include "cipher/codec/SimpleCodec.h"

namespace {

// An engine with the system's three algorithms, brought into a given state.
class Engine {
 public:
  // The algorithms are set before Init, because setting one later discards the key. At most one of
  // the two Begin calls runs, and it writes to FOut.
  explicit Engine(TCodecMode State, const std::u16string& BlockCipherId = u"native.Twofish",
                  const std::u16string& ChainId = u"native.CBC") {
    FCodec.SetStreamCipher(FLibrary.StreamCipherIntfc(u"native.StreamToBlock"));
    FCodec.SetBlockCipher(FLibrary.BlockCipherIntfc(BlockCipherId));
    FCodec.SetChainMode(FLibrary.BlockChainingModelIntfc(ChainId));
    if (State != cmUnitialized) FCodec.Init(u"Passwort", AnsiEncoding());
    if (State == cmEncrypting) FCodec.Begin_EncryptMemory(FOut);
    if (State == cmDecrypting) FCodec.Begin_DecryptMemory(FOut);
  }
  TSimpleCodec& operator*() { return FCodec; }
  TSimpleCodec* operator->() { return &FCodec; }
  TCryptographicLibrary& Library() { return FLibrary; }
  TMemoryStream& Out() { return FOut; }

 private:
  TCryptographicLibrary FLibrary;
  TMemoryStream FOut;
  // Declared last and so destroyed first: an operation still running at the end of a test is
  // dropped while its output stream and the library exist.
  TSimpleCodec FCodec;
};

struct FailureCase {
  // Becomes part of the test's name, so googletest accepts only letters, digits and underscores
  // here.
  const char* Name;
  TCodecMode State;
  // Called once, with an engine already in State; it must raise the error itself, as the set-up
  // lies outside the try block.
  std::function<void(Engine&)> Action;
  const char* Message;
};

class EngineFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(EngineFailures, RaiseTheirText) {
  const FailureCase& Case = GetParam();
  Engine Codec(Case.State);
  try {
    Case.Action(Codec);
    FAIL() << "no exception";
  } catch (const ECodecError& Error) {
    // The text is compared to the letter, so rewording a message in the engine breaks these cases.
    EXPECT_STREQ(Error.what(), Case.Message);
  }
}

const std::uint8_t Byte[1] = {42};

// SetAdvancedOptions2 fails both when idle and while encrypting, but with different texts: the
// check for a running operation comes first. The End calls are tested without a key and in the
// opposite operation only, since in cmIdle they do nothing.
INSTANTIATE_TEST_SUITE_P(
    States, EngineFailures,
    ::testing::Values(
        FailureCase{"InitWithoutPassword", cmIdle, [](Engine& e) { e->Init(u"", AnsiEncoding()); },
                    "TSimpleCodec.Init - No password."},
        FailureCase{"ResetWithoutKey", cmUnitialized, [](Engine& e) { e->Reset(); },
                    "TSimpleCodec.Init - Reset when not intialized."},
        FailureCase{"CipherChangeWhileEncrypting", cmEncrypting, [](Engine& e) { e->SetBlockCipher(nullptr); },
                    "TSimpleCodec.Init - Cannot set Cipher whilst enc/decrypting."},
        FailureCase{"ModeChangeWhileDecrypting", cmDecrypting,
                    [](Engine& e) { e->SetChainMode(e.Library().BlockChainingModelIntfc(u"native.CFB-8bit")); },
                    "TSimpleCodec.Init - Cannot set Cipher whilst enc/decrypting."},
        FailureCase{"AdvancedOptionsWhileEncrypting", cmEncrypting, [](Engine& e) { e->SetAdvancedOptions2(true); },
                    "TSimpleCodec.Init - Cannot set Cipher whilst enc/decrypting."},
        FailureCase{"AdvancedOptionsWhenIdle", cmIdle, [](Engine& e) { e->SetAdvancedOptions2(true); },
                    "TSimpleCodec.AdvancedOptions2 - Advanced options are not yet available."},
        FailureCase{"BeginEncryptWithoutKey", cmUnitialized, [](Engine& e) { e->Begin_EncryptMemory(e.Out()); },
                    "TSimpleCodec.Begin_EncryptMemory - Wrong mode."},
        FailureCase{"BeginEncryptTwice", cmEncrypting, [](Engine& e) { e->Begin_EncryptMemory(e.Out()); },
                    "TSimpleCodec.Begin_EncryptMemory - Wrong mode."},
        FailureCase{"BeginDecryptWhileEncrypting", cmEncrypting, [](Engine& e) { e->Begin_DecryptMemory(e.Out()); },
                    "TSimpleCodec.Begin_DecryptMemory - Wrong mode."},
        FailureCase{"EncryptWhenIdle", cmIdle, [](Engine& e) { e->EncryptMemory(Byte, 1); },
                    "TSimpleCodec.EncryptMemory - Wrong mode."},
        FailureCase{"EncryptWhileDecrypting", cmDecrypting, [](Engine& e) { e->EncryptMemory(Byte, 1); },
                    "TSimpleCodec.EncryptMemory - Wrong mode."},
        FailureCase{"DecryptWhileEncrypting", cmEncrypting, [](Engine& e) { e->DecryptMemory(Byte, 1); },
                    "TSimpleCodec.DecryptMemory - Wrong mode."},
        FailureCase{"EndEncryptWithoutKey", cmUnitialized, [](Engine& e) { e->End_EncryptMemory(); },
                    "TSimpleCodec.End_EncryptMemory - Wrong mode."},
        FailureCase{"EndEncryptWhileDecrypting", cmDecrypting, [](Engine& e) { e->End_EncryptMemory(); },
                    "TSimpleCodec.End_EncryptMemory - Wrong mode."},
        FailureCase{"EndDecryptWhileEncrypting", cmEncrypting, [](Engine& e) { e->End_DecryptMemory(); },
                    "TSimpleCodec.End_DecryptMemory - Wrong mode."},
        FailureCase{"EncryptFileWithoutPlaintextName", cmIdle, [](Engine& e) { e->EncryptFile(u"", u"out"); },
                    "TSimpleCodec.EncryptFile - plaintext filename parameter was empty."},
        FailureCase{"EncryptFileWithoutCiphertextName", cmIdle, [](Engine& e) { e->EncryptFile(u"in", u""); },
                    "TSimpleCodec.EncryptFile - ciphertext filename parameter was empty."}),
    [](const ::testing::TestParamInfo<FailureCase>& Info) { return std::string(Info.param.Name); });

// A pair of ids in which one algorithm is a placeholder: the library returns an entry for it, but
// the engine cannot work with it.
struct RefusedAlgorithm {
  const char* Name;
  std::u16string BlockCipherId;
  std::u16string ChainId;
};

class UnusableAlgorithms : public ::testing::TestWithParam<RefusedAlgorithm> {};

// The refusal comes at Begin and not at Init, so a mode of cmIdle does not prove that the engine
// can encrypt. Both directions must refuse.
TEST_P(UnusableAlgorithms, NeverEncryptOrDecrypt) {
  Engine Codec(cmIdle, GetParam().BlockCipherId, GetParam().ChainId);
  EXPECT_EQ(Codec->Mode(), cmIdle) << "placeholder entries still take a key";
  try {
    Codec->Begin_EncryptMemory(Codec.Out());
    FAIL();
  } catch (const ECodecError& Error) {
    EXPECT_STREQ(Error.what(), "TSimpleCodec.Begin_EncryptMemory - Algorithms not set.");
  }
  try {
    Codec->Begin_DecryptMemory(Codec.Out());
    FAIL();
  } catch (const ECodecError& Error) {
    EXPECT_STREQ(Error.what(), "TSimpleCodec.Begin_DecryptMemory - Algorithms not set.");
  }
  // The check runs before any output, so not even a nonce has been written.
  EXPECT_EQ(Codec.Out().ContentSize(), 0);
}

INSTANTIATE_TEST_SUITE_P(Entries, UnusableAlgorithms,
                         ::testing::Values(RefusedAlgorithm{"Aes", u"native.AES-256", u"native.CBC"},
                                           RefusedAlgorithm{"Blowfish", u"native.Blowfish", u"native.CBC"},
                                           RefusedAlgorithm{"Ecb", u"native.Twofish", u"native.ECB"},
                                           RefusedAlgorithm{"Ctr", u"native.Twofish", u"native.CTR"}),
                         [](const ::testing::TestParamInfo<RefusedAlgorithm>& Info) {
                           return std::string(Info.param.Name);
                         });

// Walks one engine through its states in order, each step starting from the state the step before
// left behind.
TEST(EngineStates, FollowTheOperations) {
  Engine Codec(cmUnitialized);
  EXPECT_EQ(Codec->Mode(), cmUnitialized);
  Codec->Init(u"Passwort", AnsiEncoding());
  EXPECT_EQ(Codec->Mode(), cmIdle);
  Codec->End_EncryptMemory();  // nothing in cmIdle
  Codec->End_DecryptMemory();
  EXPECT_EQ(Codec->Mode(), cmIdle);
  Codec->Begin_EncryptMemory(Codec.Out());
  EXPECT_EQ(Codec->Mode(), cmEncrypting);
  // Reset ends the running operation but keeps the key, so decryption can begin at once without
  // another Init.
  Codec->Reset();
  EXPECT_EQ(Codec->Mode(), cmIdle);
  Codec->Begin_DecryptMemory(Codec.Out());
  Codec->Init(u"Anderes", AnsiEncoding());  // resets first
  EXPECT_EQ(Codec->Mode(), cmIdle);
  // With false the key survives and the engine stays idle; with true, as at the end of this test,
  // the key goes and a new Init is needed.
  Codec->Burn(false);
  EXPECT_EQ(Codec->Mode(), cmIdle);
  EXPECT_NE(Codec->Key(), nullptr);
  Codec->SetChainMode(Codec.Library().BlockChainingModelIntfc(u"native.CFB-8bit"));
  EXPECT_EQ(Codec->Mode(), cmUnitialized) << "a new algorithm discards the key";
  EXPECT_EQ(Codec->Key(), nullptr);
  Codec->Init(u"Passwort", AnsiEncoding());
  Codec->Burn(true);
  EXPECT_EQ(Codec->Mode(), cmUnitialized);
}

// A stream cipher whose keys and encryptors log their end; an encryptor reads its key as it goes.
class LoggingCipher : public IStreamCipher {
 public:
  // Keys hold a reference to this list and write to it even in their destructors, so the cipher
  // must outlive each key it made.
  std::vector<std::string> Log;

  class Key : public TSymetricKey {
   public:
    explicit Key(std::vector<std::string>& Log) : FLog(Log) {}
    ~Key() override { FLog.push_back("key freed"); }
    void SaveToStream(TStream&) override {}
    void Burn() override { FLog.push_back("key burned"); }
    std::vector<std::string>& FLog;
  };

  // Serves as encryptor and decryptor alike, so both directions leave the same log entries.
  class KeyUser : public IStreamEncryptor, public IStreamDecryptor {
   public:
    // The cast is unchecked and holds because this cipher creates its keys in NewKey only.
    explicit KeyUser(TSymetricKey* Used) : FKey(static_cast<Key*>(Used)) {}
    // Reaches the log through the key. If the engine freed the key first, this would read freed
    // memory, so the order under test is also what keeps the test itself valid.
    ~KeyUser() override { FKey->FLog.push_back("user dropped"); }
    void Encrypt(TStream&) override {}
    void End_Encrypt() override {}
    void Decrypt(TStream&) override {}
    void End_Decrypt() override {}
    void Reset() override {}

   private:
    Key* FKey;
  };

  std::u16string DisplayName() const override { return u"Logging"; }
  std::u16string ProgId() const override { return u"test.Logging"; }
  TAlgorithmicFeatureSet Features() const override { return {}; }
  std::u16string DefinitionURL() const override { return {}; }
  std::u16string WikipediaReference() const override { return {}; }
  // Seed and stream are ignored here and below, so a key can be had from an empty stream.
  std::unique_ptr<TSymetricKey> GenerateKey(TStream&) override { return NewKey(); }
  std::unique_ptr<TSymetricKey> LoadKeyFromStream(TStream*) override { return NewKey(); }
  int SeedByteSize() const override { return -1; }
  std::shared_ptr<IStreamCipher> BindToSelection(const IBlockCipherSelector*) override { return nullptr; }
  std::unique_ptr<IStreamEncryptor> Start_Encrypt(TSymetricKey* Used, TStream&) override {
    return std::make_unique<KeyUser>(Used);
  }
  std::unique_ptr<IStreamDecryptor> Start_Decrypt(TSymetricKey* Used, TStream&) override {
    return std::make_unique<KeyUser>(Used);
  }
  std::unique_ptr<TSymetricKey> NewKey() { return std::make_unique<Key>(Log); }
};

// The encryptor or decryptor refers to the key, so it is dropped before the key is burned and
// freed, on every road out of an operation.
TEST(EngineStates, OperationEndsBeforeItsKey) {
  using Codec = std::unique_ptr<TSimpleCodec>;
  // Each entry gets the owning pointer and not just the engine, so that the destructor case can
  // reset it.
  const struct {
    const char* What;
    std::function<void(Codec&, LoggingCipher&)> End;
  } Endings[] = {
      {"Burn", [](Codec& Engine, LoggingCipher&) { Engine->Burn(true); }},
      {"InitFromKey", [](Codec& Engine, LoggingCipher& Cipher) { Engine->InitFromKey(Cipher.NewKey()); }},
      {"InitFromStream",
       [](Codec& Engine, LoggingCipher&) {
         TMemoryStream Store;
         // Store is empty, which is enough because LoggingCipher makes a new key without reading.
         Engine->InitFromStream(Store);
       }},
      {"destructor", [](Codec& Engine, LoggingCipher&) { Engine.reset(); }},
  };
  for (const bool Encrypting : {true, false}) {
    for (const auto& Ending : Endings) {
      SCOPED_TRACE(testing::Message() << (Encrypting ? "encrypting, " : "decrypting, ") << Ending.What);
      // A new cipher for each round starts with an empty log.
      const auto Cipher = std::make_shared<LoggingCipher>();
      TMemoryStream Out;
      Codec Engine = std::make_unique<TSimpleCodec>();
      Engine->SetStreamCipher(Cipher);
      Engine->InitFromKey(Cipher->NewKey());
      Encrypting ? Engine->Begin_EncryptMemory(Out) : Engine->Begin_DecryptMemory(Out);
      Ending.End(Engine, *Cipher);
      // Exactly three entries: for InitFromKey and InitFromStream this also shows that the new key
      // is neither burned nor freed, only the old one. The comparison comes before the reset
      // below, which ends the new key and adds its entries to the log.
      EXPECT_EQ(Cipher->Log, (std::vector<std::string>{"user dropped", "key burned", "key freed"}));
      // Does nothing in the destructor case, where the pointer is already null.
      Engine.reset();
    }
  }
}

// The stored key is the seed itself, here the 8 units of the password as 16 bytes. Second loads it
// through the engine, Third takes a key object loaded by a cipher, and both must encrypt like the
// reference.
TEST(EngineStates, SavedKeyLoadsIntoAnotherEngine) {
  Engine First(cmIdle);
  TMemoryStream Store;
  First->SaveKeyToStream(Store);
  EXPECT_EQ(Content(Store), Utf16Bytes(u"Passwort"));
  Engine Second(cmUnitialized);
  Second->InitFromStream(Store);
  EXPECT_EQ(Second->Mode(), cmIdle);
  Engine Third(cmUnitialized);
  // The key comes from the library of another engine; ownership passes to Third with the returned
  // pointer. Store is read a second time here without the test rewinding it.
  Third->InitFromKey(Second.Library().BlockCipherIntfc(u"native.Twofish")->LoadKeyFromStream(Store));
  EXPECT_EQ(Third->Mode(), cmIdle);
  const Bytes Plain = Pattern(40);
  const Bytes Expected = ReferenceLayout(Utf16Bytes(u"Passwort")).Encrypt(NonceFor(4), Plain);
  for (Engine* Codec : {&Second, &Third}) {
    TMemoryStream In;
    Fill(In, Plain);
    // Seeded anew in each round, since the first encryption has moved the shared stream on and the
    // second would get another nonce.
    TRandomStream::Instance()->SetSeed(4);
    (*Codec)->EncryptStream(In, Codec->Out());
    EXPECT_EQ(Content(Codec->Out()), Expected);
  }
}

// An abort returns normally instead of raising an error: the engine is idle again, isUserAborted
// tells the caller, and the output stays incomplete.
TEST(EngineStates, ProgressAbortStopsBeforeTheFinalBytes) {
  Engine Codec(cmIdle);
  int Calls = 0;
  Codec->SetOnProgress([&](std::int64_t Count) {
    EXPECT_EQ(Count, 1024);
    // False on the first call asks for the abort. A second call would report a count other than
    // 1024 and fail the check above.
    return ++Calls > 1;
  });
  const Bytes Plain = Pattern(10000);
  TMemoryStream In;
  Fill(In, Plain);
  TRandomStream::Instance()->SetSeed(5);
  Codec->EncryptStream(In, Codec.Out());
  EXPECT_TRUE(Codec->isUserAborted());
  EXPECT_EQ(Codec->Mode(), cmIdle);
  const Bytes Expected = ReferenceLayout(Utf16Bytes(u"Passwort")).Encrypt(NonceFor(5), Plain);
  // The nonce and every block but the held-back one of the first chunk.
  EXPECT_EQ(Content(Codec.Out()), Bytes(Expected.begin(), Expected.begin() + 8 + 1008));
}

// Recomputes the ciphertext byte by byte with nothing but the reference's block encryption, then
// decrypts it with the same engine.
TEST(EngineStates, CfbEightBitChainingRunsByteWiseForTheWholeMessage) {
  Engine Codec(cmIdle, u"native.Twofish", u"native.CFB-8bit");
  const Bytes Plain = Pattern(50);
  TMemoryStream In, Back;
  Fill(In, Plain);
  TRandomStream::Instance()->SetSeed(9);
  Codec->EncryptStream(In, Codec.Out());
  const Bytes Cipher = Content(Codec.Out());
  // CFB 8-bit over all bytes equals the short-message rule applied to every byte.
  ReferenceLayout Reference(Utf16Bytes(u"Passwort"));
  Bytes Register = NonceFor(9);
  // The 8 bytes of the nonce are filled up with zeros to the 16 of a Twofish block.
  Register.resize(16, 0);
  // 8 bytes of nonce and 50 of text: this mode needs no padding.
  ASSERT_EQ(Cipher.size(), 58u);
  for (std::size_t i = 0; i < Plain.size(); ++i) {
    // Only the first byte of the encrypted register is used, so each plaintext byte costs one
    // block encryption.
    const auto C = static_cast<std::uint8_t>(Reference.E(Register)[0] ^ Plain[i]);
    ASSERT_EQ(Cipher[8 + i], C) << i;
    // The register moves on by one byte and takes in the ciphertext byte, not the plaintext, so
    // that decryption can build the same register from what it reads.
    Register.erase(Register.begin());
    Register.push_back(C);
  }
  TMemoryStream CipherIn;
  Fill(CipherIn, Cipher);
  Codec->DecryptStream(Back, CipherIn);
  EXPECT_EQ(Content(Back), Plain);
}

}  // namespace
