/*
 * Hands single blocks and CBC runs to the Twofish core with the key's schedule, fetched at each
 * call.
 */
#include "cipher/twofish/TwofishBlockCodec.h"

#include <utility>

#include "cipher/twofish/TwofishCore.h"

TTwofishBlockCodec::TTwofishBlockCodec(std::shared_ptr<const TTwoFish> Owner, const TTwofishKey& Key)
    : FOwner(std::move(Owner)), FKey(Key) {}

std::size_t TTwofishBlockCodec::BlockBytes() const { return TwofishBlockBytes; }

void TTwofishBlockCodec::EncryptBlock(const std::uint8_t* In, std::uint8_t* Out) {
  TwofishEncryptBlock(FKey.Schedule(), In, Out);
}

void TTwofishBlockCodec::DecryptBlock(const std::uint8_t* In, std::uint8_t* Out) {
  TwofishDecryptBlock(FKey.Schedule(), In, Out);
}

void TTwofishBlockCodec::EncryptCBC(std::uint8_t* Cv16, const std::uint8_t* In, std::uint8_t* Out, std::size_t Blocks) {
  TwofishEncryptCBC(FKey.Schedule(), Cv16, In, Out, Blocks);
}

// Cv16 is left holding the last ciphertext block, so 100 blocks may be done as 64 and then 36.
void TTwofishBlockCodec::DecryptCBC(std::uint8_t* Cv16, const std::uint8_t* In, std::uint8_t* Out, std::size_t Blocks) {
  TwofishDecryptCBC(FKey.Schedule(), Cv16, In, Out, Blocks);
}

// 64 blocks on the AVX-512 path, the size of its widest pass, and 1 on the others.
std::size_t TTwofishBlockCodec::ParallelBlocks() const { return TwofishDecryptParallelBlocks(); }
