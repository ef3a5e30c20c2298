// Decryption of arbitrary files through the memory, stream and file paths: each gives the body's
// length, all agree, and encrypting the result again with the file's nonce gives the file back.
//
// Input: one byte n, a password of n % 32 + 1 characters (one byte each), one byte that picks where
// the memory path splits the file, then the encrypted file.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "cipher/codec/Codec.h"
#include "cipher/registry/CryptographicLibrary.h"
#include "cipher/stream/MemoryStream.h"
#include "lib/FileCodecSetup.h"
#include "lib/FileOperations.h"
#include "platform/Utf16.h"

namespace {

using fuzzsupport::Require;

constexpr std::size_t NonceSize = 8;

std::string Content(const TMemoryStream& Stream) {
  return std::string(reinterpret_cast<const char*>(Stream.Memory()), static_cast<std::size_t>(Stream.ContentSize()));
}

void Fill(TMemoryStream& Stream, const std::string& Bytes) {
  Stream.WriteBuffer(Bytes.data(), static_cast<std::int64_t>(Bytes.size()));
  Stream.SetPosition(0);
}

std::string DecryptInTwoPieces(TCodec& Codec, const std::string& Cipher, std::size_t Split) {
  TMemoryStream Plain;
  Codec.Begin_DecryptMemory(Plain);
  Codec.DecryptMemory(Cipher.data(), static_cast<std::int64_t>(Split));
  Codec.DecryptMemory(Cipher.data() + Split, static_cast<std::int64_t>(Cipher.size() - Split));
  Codec.End_DecryptMemory();
  return Content(Plain);
}

std::string DecryptStream(TCodec& Codec, const std::string& Cipher) {
  TMemoryStream In, Out;
  Fill(In, Cipher);
  Codec.DecryptStream(Out, In);
  return Content(Out);
}

std::string DecryptThroughFiles(const std::u16string& Password, const std::string& Cipher) {
  const auto CipherFile = fuzzsupport::WorkFolder() / "cipher";
  // A name that promises arbitrary bytes: the output is not judged for plausibility.
  const auto PlainFile = fuzzsupport::WorkFolder() / "plain.bin";
  fuzzsupport::WriteWholeFile(CipherFile, Cipher);
  Require(DecryptFile(platform::FromPath(PlainFile), platform::FromPath(CipherFile), Password, false),
          "DecryptFile reports the output as written");
  return fuzzsupport::ReadWholeFile(PlainFile);
}

std::string EncryptWithNonce(TCodec& Codec, const std::string& Plain, const std::string& Nonce) {
  Codec.SetOnSetIV([&Nonce](TMemoryStream& IV) { std::memcpy(IV.Memory(), Nonce.data(), Nonce.size()); });
  TMemoryStream In, Out;
  Fill(In, Plain);
  Codec.EncryptStream(In, Out);
  Codec.SetOnSetIV(nullptr);
  return Content(Out);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::SilenceDialogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  if (Size == 0 || Size < 3 + Data[0] % 32) return 0;
  const std::size_t PasswordLength = Data[0] % 32 + 1;
  const std::u16string Password(Data + 1, Data + 1 + PasswordLength);
  const std::uint8_t SplitChoice = Data[1 + PasswordLength];
  const std::string Cipher(Data + 2 + PasswordLength, Data + Size);

  TCryptographicLibrary Library;
  TCodec Codec;
  ConfigureFileCodec(Codec, Library, Password);
  const std::string ViaMemory = DecryptInTwoPieces(Codec, Cipher, Cipher.size() * SplitChoice / 255);
  const std::string ViaStream = DecryptStream(Codec, Cipher);
  const std::string ViaFiles = DecryptThroughFiles(Password, Cipher);

  Require(ViaStream.size() == (Cipher.size() > NonceSize ? Cipher.size() - NonceSize : 0),
          "the output is as long as the body");
  Require(ViaMemory == ViaStream, "the memory and stream paths agree");
  Require(ViaFiles == ViaStream, "the file and stream paths agree");
  if (Cipher.size() > NonceSize) {
    Require(EncryptWithNonce(Codec, ViaStream, Cipher.substr(0, NonceSize)) == Cipher,
            "encrypting again with the same nonce gives the input back");
  }
  return 0;
}
