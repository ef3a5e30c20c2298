/*
 * Supplies the default stream and CBC operations on top of the raw single-block ones. The CBC
 * loops carry the chain in Cv, so a long run may be split over several calls; zero blocks leave Cv
 * unchanged.
 */
#include "cipher/algorithm/BlockCodec.h"

#include <cstring>
#include <vector>

void IBlockCodec::Encrypt_Block(TMemoryStream& Plaintext, TMemoryStream& Ciphertext) {
  EncryptBlock(Plaintext.Memory(), Ciphertext.Memory());
}

void IBlockCodec::Decrypt_Block(TMemoryStream& Plaintext, TMemoryStream& Ciphertext) {
  DecryptBlock(Ciphertext.Memory(), Plaintext.Memory());
}

void IBlockCodec::EncryptCBC(std::uint8_t* Cv, const std::uint8_t* In, std::uint8_t* Out, std::size_t Blocks) {
  const std::size_t Length = BlockBytes();
  for (; Blocks > 0; --Blocks, In += Length, Out += Length) {
    // The XOR goes into Cv, so In is finished with before Out is written, which permits In == Out.
    for (std::size_t i = 0; i < Length; ++i) Cv[i] ^= In[i];
    EncryptBlock(Cv, Out);
    std::memcpy(Cv, Out, Length);
  }
}

void IBlockCodec::DecryptCBC(std::uint8_t* Cv, const std::uint8_t* In, std::uint8_t* Out, std::size_t Blocks) {
  const std::size_t Length = BlockBytes();
  std::vector<std::uint8_t> Ciphertext(Length);  // each block, before an in-place run overwrites it
  for (; Blocks > 0; --Blocks, In += Length, Out += Length) {
    std::memcpy(Ciphertext.data(), In, Length);
    DecryptBlock(Ciphertext.data(), Out);
    for (std::size_t i = 0; i < Length; ++i) Out[i] ^= Cv[i];
    // The saved copy is needed here, since In may now hold plaintext.
    std::memcpy(Cv, Ciphertext.data(), Length);
  }
}
