/*
 * Describes Twofish to callers and makes its keys and block codecs. Key creation is left to
 * TTwofishKey, and MakeBlockCodec ties a key to this descriptor. The self-test values are
 * hexadecimal digits held as text, not the bytes they denote.
 */
#include "cipher/twofish/TwoFish.h"

#include <string_view>

#include "cipher/twofish/TwofishBlockCodec.h"
#include "cipher/twofish/TwofishKey.h"

namespace {

constexpr TOperationRange Ranges[] = {{u"SeedByteSize", {1, 32}}};

std::vector<std::uint8_t> Ascii(std::string_view text) { return {text.begin(), text.end()}; }

}  // namespace

std::u16string TTwoFish::DisplayName() const { return u"Twofish"; }

std::u16string TTwoFish::ProgId() const { return u"native.Twofish"; }

TAlgorithmicFeatureSet TTwoFish::Features() const { return {afOpenSourceSoftware}; }

std::u16string TTwoFish::DefinitionURL() const {
  return u"https://www.schneier.com/academic/paperfiles/paper-twofish-paper.pdf";
}

std::u16string TTwoFish::WikipediaReference() const { return u"Twofish"; }

std::unique_ptr<TSymetricKey> TTwoFish::GenerateKey(TStream& Seed) { return TTwofishKey::GenerateFromSeed(Seed); }

std::unique_ptr<TSymetricKey> TTwoFish::LoadKeyFromStream(TStream& Store) { return TTwofishKey::LoadFromStream(Store); }

// Block and key sizes are in bits, SeedByteSize in bytes: 32 bytes match the 256 bits of KeySize.
int TTwoFish::BlockSize() const { return 128; }

int TTwoFish::KeySize() const { return 256; }

int TTwoFish::SeedByteSize() const { return 32; }

std::shared_ptr<IBlockCodec> TTwoFish::MakeBlockCodec(TSymetricKey& Key) {
  auto& twofishKey = dynamic_cast<TTwofishKey&>(Key);
  // weak_from_this().lock() gives a null owner, not an exception, when no shared_ptr holds the
  // descriptor.
  return std::make_shared<TTwofishBlockCodec>(weak_from_this().lock(), twofishKey);
}

// The 48 digits denote 24 bytes, a 192-bit key, so this vector does not use the 256 bits KeySize
// reports.
std::vector<std::uint8_t> TTwoFish::SelfTest_Key() const {
  return Ascii("0123456789ABCDEFFEDCBA98765432100011223344556677");
}

std::vector<std::uint8_t> TTwoFish::SelfTest_Plaintext() const { return Ascii("00000000000000000000000000000000"); }

std::vector<std::uint8_t> TTwoFish::SelfTest_Ciphertext() const { return Ascii("CFD1D2E5A9BE9CDF501F13B892BD2248"); }

const IOperationMetadata* TTwoFish::ControlObject() const { return this; }

std::span<const TOperationRange> TTwoFish::OperationRanges() const { return Ranges; }
