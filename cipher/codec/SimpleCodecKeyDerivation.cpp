// The engine's key from a password, a key or a stored key.
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "cipher/algorithm/ControlObject.h"
#include "cipher/codec/Finally.h"
#include "cipher/codec/SimpleCodec.h"
#include "platform/SecureZero.h"

// Common start of the Init methods: ends a running operation, burns the old key and binds the
// cipher. The old key is gone even if the new one then fails. The callers use
// FParameterizedStreamCipher directly, relying on the check at the end.
void TSimpleCodec::PrepareInit() {
  if (FMode == cmEncrypting || FMode == cmDecrypting) Reset();
  FMode = cmUnitialized;
  ClearCounters();
  FEnc.reset();
  FDec.reset();
  BurnKey();
  if (!ParameterizedStreamCipher()) Raise("TSimpleCodec.Init - Algorithms not set.");
}

// Gives the seed length, or -1 when the cipher declares that. With a range of 16 to 32, a password
// of 10 bytes gives 16, one of 24 gives 24 and one of 40 gives 32. Without a range the declared
// size is fixed.
int TSimpleCodec::SeedSizeFor(int PasswordBytes, int& Minimum, int& Maximum) {
  const int Declared = FParameterizedStreamCipher->SeedByteSize();
  if (Declared == -1) return -1;
  std::optional<IntegerRange> Range;
  if (const auto* Control = dynamic_cast<const IControlObject*>(FParameterizedStreamCipher.get()))
    if (const IOperationMetadata* Class = Control->ControlObject()) Range = FindIntegerRange(*Class, u"SeedByteSize");
  if (!Range) {
    Minimum = Maximum = Declared;
    return Declared;
  }
  Minimum = Range->FMin;
  Maximum = Range->FMax;
  return std::max(Minimum, std::min(PasswordBytes, Maximum));
}

void TSimpleCodec::FitHashToSeed(int Minimum, int Maximum) {
  FPasswordHasher.End(FBuffer);
  FPasswordHasher.Burn();
  const std::int64_t DigestLen = FBuffer.ContentSize();
  if (DigestLen == 0) Raise("TSimpleCodec.Init - Hash failed.");
  // The digest keeps its own length when that lies within the range, and is otherwise cut or
  // extended to the nearer bound.
  const std::int64_t Target = std::max<std::int64_t>(Minimum, std::min<std::int64_t>(DigestLen, Maximum));
  if (DigestLen >= Target) {
    FBuffer.SetSize(Target);
    return;
  }
  // Repeats the digest from its start: 20 bytes for a target of 56 grow to 40, then to 56. Part
  // never exceeds what is already there, so source and destination do not overlap.
  while (FBuffer.ContentSize() < Target) {
    const std::int64_t Have = FBuffer.ContentSize();
    const std::int64_t Part = std::min(Target - Have, DigestLen);
    FBuffer.SetSize(Have + Part);
    std::memcpy(FBuffer.Memory() + Have, FBuffer.Memory(), static_cast<std::size_t>(Part));
  }
}

void TSimpleCodec::MakeSeed(const std::u16string& Password, const TEncoding& AEncoding, int SeedSize, int Minimum,
                            int Maximum) {
  const int PasswordBytes = static_cast<int>(Password.size() * 2);
  FBuffer.Clear();
  if (SeedSize == -1) return;
  // A password of just the seed's length is used directly, low byte of each UTF-16 unit first;
  // other lengths are hashed.
  if (SeedSize == PasswordBytes) {
    FBuffer.SetSize(PasswordBytes);
    std::uint8_t* Seed = FBuffer.Memory();
    for (std::size_t i = 0; i < Password.size(); ++i) {
      Seed[2 * i] = static_cast<std::uint8_t>(Password[i] & 0xFF);
      Seed[2 * i + 1] = static_cast<std::uint8_t>(Password[i] >> 8);
    }
    return;
  }
  std::string Bytes = AEncoding ? AEncoding(Password) : AnsiEncoding()(Password);
  FPasswordHasher.UpdateMemory(Bytes.data(), Bytes.size());
  platform::SecureZero(Bytes.data(), Bytes.size());
  FitHashToSeed(Minimum, Maximum);
}

void TSimpleCodec::Init(const std::u16string& Key, const TEncoding& AEncoding) {
  // Checked before PrepareInit, so an empty password leaves the present key in place.
  if (Key.empty()) Raise("TSimpleCodec.Init - No password.");
  PrepareInit();
  {
    // Clears the hash state and the seed even when a step below raises.
    TFinally Burner([this] {
      FPasswordHasher.Burn();
      FBuffer.Clear();
    });
    int Minimum = 0;
    int Maximum = 0;
    const int SeedSize = SeedSizeFor(static_cast<int>(Key.size() * 2), Minimum, Maximum);
    MakeSeed(Key, AEncoding, SeedSize, Minimum, Maximum);
    // The seed was written through memory; GenerateKey gets the stream rewound to its start.
    FBuffer.SetPosition(0);
    FKey = FParameterizedStreamCipher->GenerateKey(FBuffer);
  }
  // Without a key (no block cipher to make one) the engine stays uninitialized.
  FMode = FKey ? cmIdle : cmUnitialized;
}

// Takes ownership of the key; a null one leaves the engine uninitialized.
void TSimpleCodec::InitFromKey(std::unique_ptr<TSymetricKey> Key) {
  PrepareInit();
  FKey = std::move(Key);
  FMode = FKey ? cmIdle : cmUnitialized;
}

void TSimpleCodec::InitFromStream(TStream& Store) {
  PrepareInit();
  FKey = FParameterizedStreamCipher->LoadKeyFromStream(&Store);
  FMode = FKey ? cmIdle : cmUnitialized;
}

// Writes nothing and raises nothing when there is no key.
void TSimpleCodec::SaveKeyToStream(TStream& Store) {
  if (FKey && FStreamCipher) FKey->SaveToStream(Store);
}
