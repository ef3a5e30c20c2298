#pragma once
// The encrypted file layout built from nettle's Twofish and SHA-1, independent of the engine: the
// reference that the engine's, the tool's and the file operations' bytes are checked against.
#include <nettle/sha1.h>
#include <nettle/twofish.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace reference {

using Bytes = std::vector<std::uint8_t>;

// Nonce followed by the body: CFB-8 below one block, CBC with the last two blocks stolen.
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

// Key of a password given in Latin-1 (one byte a character, which is also its code page 1252 byte):
// up to 16 characters their UTF-16LE bytes, longer ones the SHA-1 of their bytes; zero-completed
// to 16, 24 or 32 bytes.
inline Bytes Latin1PasswordKey(const std::string& Latin1Password) {
  Bytes Key;
  if (Latin1Password.size() <= 16) {
    for (const char Char : Latin1Password) Key.insert(Key.end(), {static_cast<std::uint8_t>(Char), 0});
  } else {
    sha1_ctx Hash;
    sha1_init(&Hash);
    sha1_update(&Hash, Latin1Password.size(), reinterpret_cast<const std::uint8_t*>(Latin1Password.data()));
    Key.resize(SHA1_DIGEST_SIZE);
    sha1_digest(&Hash, SHA1_DIGEST_SIZE, Key.data());
  }
  Key.resize(Key.size() <= 16 ? 16 : Key.size() <= 24 ? 24 : 32, 0);
  return Key;
}

// The layout on byte strings, as files hold them.
inline std::string Encrypt(const Bytes& Key, const std::string& Nonce, const std::string& Plain) {
  if (!Plain.empty() && Nonce.size() != 8) throw std::invalid_argument("nonce");
  const Bytes Cipher =
      ReferenceLayout(Key).Encrypt(Bytes(Nonce.begin(), Nonce.end()), Bytes(Plain.begin(), Plain.end()));
  return std::string(Cipher.begin(), Cipher.end());
}

}  // namespace reference
