#pragma once
// The encrypted file layout built from nettle's Twofish and SHA-1, independent of the engine.
#include <nettle/sha1.h>
#include <nettle/twofish.h>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace cli_test {

// Key of a password given in Latin-1 (one byte a character, which is also its code page 1252 byte):
// up to 16 characters their UTF-16LE bytes, longer ones the SHA-1 of their bytes; zero-completed
// to 16, 24 or 32 bytes.
inline std::string ReferenceKey(const std::string& Latin1Password) {
  std::string Key;
  if (Latin1Password.size() <= 16) {
    for (char Char : Latin1Password) Key += {Char, '\0'};
  } else {
    sha1_ctx Hash;
    sha1_init(&Hash);
    sha1_update(&Hash, Latin1Password.size(), reinterpret_cast<const std::uint8_t*>(Latin1Password.data()));
    Key.resize(SHA1_DIGEST_SIZE);
    sha1_digest(&Hash, SHA1_DIGEST_SIZE, reinterpret_cast<std::uint8_t*>(Key.data()));
  }
  Key.resize(Key.size() <= 16 ? 16 : Key.size() <= 24 ? 24 : 32, '\0');
  return Key;
}

class TReferenceTwofish {
 public:
  explicit TReferenceTwofish(const std::string& Key) {
    twofish_set_key(&FContext, Key.size(), reinterpret_cast<const std::uint8_t*>(Key.data()));
  }
  std::string Encrypt(const std::string& Block) const {
    std::string Out(16, '\0');
    twofish_encrypt(&FContext, 16, reinterpret_cast<std::uint8_t*>(Out.data()),
                    reinterpret_cast<const std::uint8_t*>(Block.data()));
    return Out;
  }

 private:
  twofish_ctx FContext{};
};

inline std::string Xor(std::string A, const std::string& B) {
  for (std::size_t I = 0; I < A.size() && I < B.size(); ++I) A[I] = static_cast<char>(A[I] ^ B[I]);
  return A;
}

// Nonce followed by the body: CFB-8 below one block, CBC with the last two blocks stolen.
inline std::string ReferenceEncrypt(const std::string& Key, const std::string& Nonce, const std::string& Plain) {
  if (Plain.empty()) return {};
  if (Nonce.size() != 8) throw std::invalid_argument("nonce");
  TReferenceTwofish Cipher(Key);
  std::string Chain = Nonce + std::string(8, '\0');
  std::string Body;
  if (Plain.size() < 16) {
    for (char P : Plain) {
      char C = static_cast<char>(P ^ Cipher.Encrypt(Chain)[0]);
      Body += C;
      Chain = Chain.substr(1) + C;
    }
    return Nonce + Body;
  }
  std::size_t Tail = Plain.size() % 16;
  std::size_t FullBlocks = Plain.size() / 16 - (Tail ? 1 : 0);
  for (std::size_t I = 0; I < FullBlocks; ++I) {
    Chain = Cipher.Encrypt(Xor(Plain.substr(16 * I, 16), Chain));
    Body += Chain;
  }
  if (Tail) {
    std::string X = Cipher.Encrypt(Xor(Plain.substr(16 * FullBlocks, 16), Chain));
    std::string Last = Plain.substr(16 * FullBlocks + 16) + X.substr(Tail);
    Body += Cipher.Encrypt(Xor(Last, Chain)) + X.substr(0, Tail);
  }
  return Nonce + Body;
}

}  // namespace cli_test
