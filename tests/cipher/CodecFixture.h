/*
 * Helpers with which codec tests compare whole byte strings. CodecSetup sets up a codec and passes
 * data through memory streams, with the random stream seeded before each encryption so that its
 * result can be repeated; the free functions make test data and expected bytes.
 */
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "cipher/adapter/RandomStream.h"
#include "cipher/codec/Codec.h"
#include "cipher/registry/CryptographicLibrary.h"
#include "cipher/stream/MemoryStream.h"
#include "support/ReferenceLayout.h"

using reference::Bytes;
using reference::ReferenceLayout;

inline Bytes Pattern(std::size_t Length, std::uint8_t Salt = 0) {
  Bytes Result(Length);
  // Without i >> 8 the bytes would repeat after 256: with Salt 0, byte 0 is 0 but byte 256 is 1.
  for (std::size_t i = 0; i < Length; ++i) Result[i] = static_cast<std::uint8_t>(i * 7 + Salt + (i >> 8));
  return Result;
}

inline Bytes Content(TMemoryStream& Stream) { return Bytes(Stream.Memory(), Stream.Memory() + Stream.ContentSize()); }

inline Bytes SavedKey(TSymetricKey* Key) {
  TMemoryStream Saved;
  Key->SaveToStream(Saved);
  return Content(Saved);
}

inline void Fill(TMemoryStream& Stream, const Bytes& Data) {
  Stream.Clear();
  Stream.WriteBuffer(Data.data(), static_cast<std::int64_t>(Data.size()));
  // Writing leaves the position at the end, where a reader would find nothing.
  Stream.SetPosition(0);
}

// Little-endian bytes of a seed: the nonce the next encryption draws after Seed := Value.
inline Bytes NonceFor(std::uint64_t Value) {
  Bytes Result(8);
  for (int i = 0; i < 8; ++i) Result[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(Value >> (8 * i));
  return Result;
}

// A codec configured as the file operations configure it.
struct CodecSetup {
  explicit CodecSetup(const std::u16string& Password = u"Passwort") {
    Codec.SetCryptoLibrary(&Library);
    Codec.SetStreamCipherId(u"native.StreamToBlock");
    Codec.SetBlockCipherId(u"native.Twofish");
    Codec.SetChainModeId(u"native.CBC");
    Codec.Reset();
    Codec.SetPassword(Password);
  }

  Bytes Encrypt(const Bytes& Plain, std::uint64_t Seed) {
    // The random stream is a shared instance, so it is seeded right before it is used.
    TRandomStream::Instance()->SetSeed(Seed);
    TMemoryStream In, Out;
    Fill(In, Plain);
    Codec.EncryptStream(In, Out);
    return Content(Out);
  }

  Bytes Decrypt(const Bytes& Cipher) {
    TMemoryStream In, Out;
    Fill(In, Cipher);
    // The output comes first here, the reverse of EncryptStream; both are the same type, so the
    // compiler would not notice a swap.
    Codec.DecryptStream(Out, In);
    return Content(Out);
  }

  // Declared before Codec and so destroyed after it, because Codec was given a pointer to it.
  TCryptographicLibrary Library;
  TCodec Codec;
};

// UTF-16LE bytes of a password: the key of a password of up to 16 code units.
inline Bytes Utf16Bytes(const std::u16string& Text) {
  Bytes Result;
  for (char16_t c : Text) {
    // Low byte first on any machine: "P" gives 50 00 in hexadecimal.
    Result.push_back(static_cast<std::uint8_t>(c & 0xFF));
    Result.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  return Result;
}
