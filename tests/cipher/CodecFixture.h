#pragma once
#include <nettle/twofish.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "cipher/adapter/RandomStream.h"
#include "cipher/codec/Codec.h"
#include "cipher/registry/CryptographicLibrary.h"
#include "cipher/stream/MemoryStream.h"

using Bytes = std::vector<std::uint8_t>;

// The file layout built independently around nettle's Twofish block function.
class ReferenceLayout {
 public:
  explicit ReferenceLayout(const Bytes& KeyBytes) { twofish_set_key(&FContext, KeyBytes.size(), KeyBytes.data()); }

  Bytes Encrypt(const Bytes& Nonce, const Bytes& Plain) const {
    if (Plain.empty()) return {};
    Bytes Out(Nonce.begin(), Nonce.end());
    Bytes Z = Iv(Nonce);
    const std::size_t L = Plain.size();
    if (L < 16) {
      for (std::uint8_t P : Plain) {
        const std::uint8_t C = static_cast<std::uint8_t>(E(Z)[0] ^ P);
        Out.push_back(C);
        Shift(Z, C);
      }
      return Out;
    }
    const std::size_t M = L % 16;
    const std::size_t Whole = M == 0 ? L / 16 : L / 16 - 1;  // blocks of plain CBC
    for (std::size_t i = 0; i < Whole; ++i) {
      Z = E(Xor(Block(Plain, i * 16), Z));
      Out.insert(Out.end(), Z.begin(), Z.end());
    }
    if (M == 0) return Out;
    const Bytes X = E(Xor(Block(Plain, Whole * 16), Z));
    Bytes Last(Plain.end() - static_cast<long>(M), Plain.end());
    Last.insert(Last.end(), X.begin() + static_cast<long>(M), X.end());
    const Bytes Y = E(Xor(Last, Z));
    Out.insert(Out.end(), Y.begin(), Y.end());
    Out.insert(Out.end(), X.begin(), X.begin() + static_cast<long>(M));
    return Out;
  }

  Bytes E(const Bytes& In) const {
    Bytes Out(16);
    twofish_encrypt(&FContext, 16, Out.data(), In.data());
    return Out;
  }

 private:
  static Bytes Iv(const Bytes& Nonce) {
    Bytes Result(Nonce.begin(), Nonce.end());
    Result.resize(16, 0);
    return Result;
  }
  static Bytes Block(const Bytes& Data, std::size_t At) {
    return Bytes(Data.begin() + static_cast<long>(At), Data.begin() + static_cast<long>(At) + 16);
  }
  static Bytes Xor(Bytes a, const Bytes& b) {
    for (std::size_t i = 0; i < a.size(); ++i) a[i] ^= b[i];
    return a;
  }
  static void Shift(Bytes& Register, std::uint8_t C) {
    Register.erase(Register.begin());
    Register.push_back(C);
  }

  twofish_ctx FContext{};
};

inline Bytes Pattern(std::size_t Length, std::uint8_t Salt = 0) {
  Bytes Result(Length);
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
    TRandomStream::Instance()->SetSeed(Seed);
    TMemoryStream In, Out;
    Fill(In, Plain);
    Codec.EncryptStream(In, Out);
    return Content(Out);
  }

  Bytes Decrypt(const Bytes& Cipher) {
    TMemoryStream In, Out;
    Fill(In, Cipher);
    Codec.DecryptStream(Out, In);
    return Content(Out);
  }

  TCryptographicLibrary Library;
  TCodec Codec;
};

// UTF-16LE bytes of a password: the key of a password of up to 16 code units.
inline Bytes Utf16Bytes(const std::u16string& Text) {
  Bytes Result;
  for (char16_t c : Text) {
    Result.push_back(static_cast<std::uint8_t>(c & 0xFF));
    Result.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  return Result;
}
