/*
 * Supplies placeholder stream ciphers, block ciphers and chaining modes that can be listed and
 * queried but not run. A shared template base holds the identifier, name and features and provides
 * the one function that throws. Key creation still works, because both cipher kinds return a key
 * that simply stores the seed bytes. The failure comes later, when an encryptor, decryptor, block
 * codec or chain link is requested. The concrete classes are local to this file, and callers get
 * them through the three factory functions at the end.
 */
#include "cipher/registry/UnimplementedAlgorithms.h"

#include <string>
#include <utility>
#include <vector>

#include "cipher/algorithm/CodecError.h"
#include "platform/SecureZero.h"
#include "platform/Utf16.h"

namespace {

// The seed itself, so that a key derivation with such an entry completes.
class TSeedKey : public TSymetricKey {
 public:
  // Takes the whole stream whatever its current position: a 32-byte seed positioned at 10 is still
  // read from byte 0. The vector is sized first because Read fills an existing buffer, and sizing
  // it once leaves no partial copies behind from regrowth.
  explicit TSeedKey(TStream& Seed) {
    FSeed.resize(static_cast<std::size_t>(Seed.Size()));
    Seed.SetPosition(0);
    Seed.Read(FSeed.data(), static_cast<std::int64_t>(FSeed.size()));
  }
  // Inside a destructor the call resolves to this class's own Burn, so the seed is wiped even if
  // nobody burned the key earlier.
  ~TSeedKey() override { Burn(); }
  // Writes the raw bytes with no length prefix. Loading reads a stream from start to end, so a key
  // round-trips only if the stream holds nothing else. After Burn this writes zero bytes.
  void SaveToStream(TStream& Stream) override {
    Stream.WriteBuffer(FSeed.data(), static_cast<std::int64_t>(FSeed.size()));
  }
  // The wipe must come before clear, which only sets the size to 0 and would leave the bytes in
  // memory. A second call finds an empty vector and wipes nothing.
  void Burn() override {
    platform::SecureZero(FSeed.data(), FSeed.size());
    FSeed.clear();
  }

 private:
  std::vector<std::uint8_t> FSeed;
};

// Parameterised on the interface so that one set of descriptive getters serves all three algorithm
// kinds.
template <typename Interface>
class TUnimplemented : public Interface {
 public:
  // The not-implemented flag is merged into whatever the caller passes, so no entry can be built
  // without it.
  TUnimplemented(std::u16string ProgId, std::u16string DisplayName, TAlgorithmicFeatureSet Features)
      : FProgId(std::move(ProgId)),
        FDisplayName(std::move(DisplayName)),
        FFeatures(Features | TAlgorithmicFeatureSet{afNotImplementedYet}) {}

  std::u16string DisplayName() const override { return FDisplayName; }
  std::u16string ProgId() const override { return FProgId; }
  TAlgorithmicFeatureSet Features() const override { return FFeatures; }
  std::u16string DefinitionURL() const override { return {}; }
  std::u16string WikipediaReference() const override { return {}; }

 protected:
  // Being noreturn, it lets overrides with a return type consist of this call alone. The
  // identifier is converted to UTF-8 because the exception text is a narrow string. For identifier
  // abc the message reads: TUnimplemented.Start_Encrypt - abc is not implemented.
  [[noreturn]] void Refuse(const char* Operation) const {
    throw ECodecError(std::string("TUnimplemented.") + Operation + " - " + platform::ToUtf8(FProgId) +
                      " is not implemented.");
  }

 private:
  std::u16string FProgId;
  std::u16string FDisplayName;
  TAlgorithmicFeatureSet FFeatures;
};

class TUnimplementedStreamCipher : public TUnimplemented<IStreamCipher> {
 public:
  using TUnimplemented::TUnimplemented;
  std::unique_ptr<TSymetricKey> GenerateKey(TStream& Seed) override { return std::make_unique<TSeedKey>(Seed); }
  // Store may be null here, and the result is then null as well. The block cipher version takes a
  // reference and has no such case.
  std::unique_ptr<TSymetricKey> LoadKeyFromStream(TStream* Store) override {
    return Store != nullptr ? std::make_unique<TSeedKey>(*Store) : nullptr;
  }
  // Negative, so it cannot serve as a buffer length.
  int SeedByteSize() const override { return -1; }
  // Returns null instead of throwing, so the caller has to test the result.
  std::shared_ptr<IStreamCipher> BindToSelection(const IBlockCipherSelector*) override { return nullptr; }
  std::unique_ptr<IStreamEncryptor> Start_Encrypt(TSymetricKey*, TStream&) override { Refuse("Start_Encrypt"); }
  std::unique_ptr<IStreamDecryptor> Start_Decrypt(TSymetricKey*, TStream&) override { Refuse("Start_Decrypt"); }
};

class TUnimplementedBlockCipher : public TUnimplemented<IBlockCipher> {
 public:
  TUnimplementedBlockCipher(std::u16string ProgId, std::u16string DisplayName, TAlgorithmicFeatureSet Features,
                            int BlockSize, int KeySize)
      : TUnimplemented(std::move(ProgId), std::move(DisplayName), Features), FBlockSize(BlockSize), FKeySize(KeySize) {}
  std::unique_ptr<TSymetricKey> GenerateKey(TStream& Seed) override { return std::make_unique<TSeedKey>(Seed); }
  std::unique_ptr<TSymetricKey> LoadKeyFromStream(TStream& Store) override { return std::make_unique<TSeedKey>(Store); }
  int BlockSize() const override { return FBlockSize; }
  int KeySize() const override { return FKeySize; }
  // The key size is in bits and the seed size in bytes: 256 gives 32. Integer division drops any
  // remainder.
  int SeedByteSize() const override { return FKeySize / 8; }
  // First point at which a block cipher entry fails; generating or loading a key before this
  // succeeds.
  std::shared_ptr<IBlockCodec> MakeBlockCodec(TSymetricKey&) override { Refuse("MakeBlockCodec"); }
  // The three self-test vectors are empty, so there is no known answer to compare with.
  std::vector<std::uint8_t> SelfTest_Key() const override { return {}; }
  std::vector<std::uint8_t> SelfTest_Plaintext() const override { return {}; }
  std::vector<std::uint8_t> SelfTest_Ciphertext() const override { return {}; }

 private:
  int FBlockSize;
  int FKeySize;
};

class TUnimplementedChainMode : public TUnimplemented<IBlockChainingModel> {
 public:
  TUnimplementedChainMode(std::u16string ProgId, std::u16string DisplayName, TAlgorithmicFeatureSet Features,
                          TChainFlagSet Flags)
      : TUnimplemented(std::move(ProgId), std::move(DisplayName), Features), FFlags(Flags) {}
  std::unique_ptr<TBlockChainLink> Start_Encrypt(TSymetricKey*, const TMemoryStream&,
                                                 std::shared_ptr<IBlockCodec>) override {
    Refuse("Start_Encrypt");
  }
  std::unique_ptr<TBlockChainLink> Start_Decrypt(TSymetricKey*, const TMemoryStream&,
                                                 std::shared_ptr<IBlockCodec>) override {
    Refuse("Start_Decrypt");
  }
  // Reports the flags exactly as given to the factory, so the mode can be described although it
  // cannot be started.
  TChainFlagSet ChainFlags() const override { return FFlags; }

 private:
  TChainFlagSet FFlags;
};

}  // namespace

// The strings are taken by value and moved down to the base class, so a caller passing a temporary
// pays for no copy. The result is typed as the interface because the concrete class is not visible
// outside.
std::shared_ptr<IStreamCipher> MakeUnimplementedStreamCipher(std::u16string ProgId, std::u16string DisplayName,
                                                             TAlgorithmicFeatureSet Features) {
  return std::make_shared<TUnimplementedStreamCipher>(std::move(ProgId), std::move(DisplayName), Features);
}

// BlockSize and KeySize are stored unchecked and reported back unchanged; KeySize also determines
// the seed size.
std::shared_ptr<IBlockCipher> MakeUnimplementedBlockCipher(std::u16string ProgId, std::u16string DisplayName,
                                                           TAlgorithmicFeatureSet Features, int BlockSize,
                                                           int KeySize) {
  return std::make_shared<TUnimplementedBlockCipher>(std::move(ProgId), std::move(DisplayName), Features, BlockSize,
                                                     KeySize);
}

std::shared_ptr<IBlockChainingModel> MakeUnimplementedChainMode(std::u16string ProgId, std::u16string DisplayName,
                                                                TAlgorithmicFeatureSet Features, TChainFlagSet Flags) {
  return std::make_shared<TUnimplementedChainMode>(std::move(ProgId), std::move(DisplayName), Features, Flags);
}
