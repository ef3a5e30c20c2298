#include "cipher/algorithm/BlockCodec.h"

#include <array>
#include <cstring>

#include "platform/SecureZero.h"

namespace {

void XorBlock(std::uint8_t* Target, const std::uint8_t* Source) {
  for (std::size_t i = 0; i < IBlockCodec::RawBlockBytes; ++i) Target[i] ^= Source[i];
}

}  // namespace

void IBlockCodec::Encrypt_Block(TMemoryStream& Plaintext, TMemoryStream& Ciphertext) {
  EncryptBlock(Plaintext.Memory(), Ciphertext.Memory());
}

void IBlockCodec::Decrypt_Block(TMemoryStream& Plaintext, TMemoryStream& Ciphertext) {
  DecryptBlock(Ciphertext.Memory(), Plaintext.Memory());
}

void IBlockCodec::EncryptCBC(std::uint8_t* Cv16, const std::uint8_t* In, std::uint8_t* Out, std::size_t Blocks) {
  for (std::size_t i = 0; i < Blocks; ++i, In += RawBlockBytes, Out += RawBlockBytes) {
    XorBlock(Cv16, In);
    EncryptBlock(Cv16, Cv16);
    std::memcpy(Out, Cv16, RawBlockBytes);
  }
}

void IBlockCodec::DecryptCBC(std::uint8_t* Cv16, const std::uint8_t* In, std::uint8_t* Out, std::size_t Blocks) {
  std::array<std::uint8_t, RawBlockBytes> Next;
  for (std::size_t i = 0; i < Blocks; ++i, In += RawBlockBytes, Out += RawBlockBytes) {
    std::memcpy(Next.data(), In, RawBlockBytes);
    DecryptBlock(In, Out);
    XorBlock(Out, Cv16);
    std::memcpy(Cv16, Next.data(), RawBlockBytes);
  }
  platform::SecureZero(Next.data(), Next.size());
}
