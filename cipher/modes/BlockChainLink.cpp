/*
 * Keeps the chaining value for one message and supplies defaults that the modes can override. The
 * chaining value starts as a copy of the IV, and its size serves as the block length. The
 * raw-memory runs fall back on the virtual one-block operations, so a mode works without
 * overriding them.
 */
#include "cipher/modes/BlockChainLink.h"

#include <algorithm>
#include <utility>

#include "cipher/stream/StreamHelpers.h"

TBlockChainLink::TBlockChainLink(TSymetricKey* Key, const TMemoryStream& IV, std::shared_ptr<IBlockCodec> Cipher)
    : FKey(Key), FCipher(std::move(Cipher)) {
  CopyMemoryStream(FCV, IV);
}

TBlockChainLink::~TBlockChainLink() { WipeStream(FCV); }

// The key is only referenced, not owned, so it is dropped and not wiped.
void TBlockChainLink::Burn() {
  WipeStream(FCV);
  FKey = nullptr;
}

void TBlockChainLink::Reset(const TMemoryStream& IV) { CopyMemoryStream(FCV, IV); }

// Byte-wise modes override this pair; here a byte passes through unchanged.
void TBlockChainLink::Encrypt_8bit(std::uint8_t Plaintext, std::uint8_t& Ciphertext) { Ciphertext = Plaintext; }

void TBlockChainLink::Decrypt_8bit(std::uint8_t& Plaintext, std::uint8_t Ciphertext) { Plaintext = Ciphertext; }

namespace {

// Runs a slot operation over raw blocks through two block-sized memory streams.
template <typename Operation>
void BlockByBlock(std::size_t BlockLen, const std::uint8_t* In, std::uint8_t* Out, std::size_t Blocks,
                  Operation&& Run) {
  TMemoryStream Source(static_cast<std::int64_t>(BlockLen));
  TMemoryStream Target(static_cast<std::int64_t>(BlockLen));
  for (std::size_t i = 0; i < Blocks; ++i, In += BlockLen, Out += BlockLen) {
    // Each block is copied in before its output is written, so In and Out may be the same buffer.
    std::copy(In, In + BlockLen, Source.Memory());
    Run(Source, Target);
    std::copy(Target.Memory(), Target.Memory() + BlockLen, Out);
  }
}

}  // namespace

void TBlockChainLink::EncryptBlocks(const std::uint8_t* In, std::uint8_t* Out, std::size_t Blocks) {
  BlockByBlock(static_cast<std::size_t>(FCV.ContentSize()), In, Out, Blocks,
               [this](TMemoryStream& Plain, TMemoryStream& Cipher) { Encrypt_Block(Plain, Cipher); });
}

// The source stream is the ciphertext here, yet Decrypt_Block takes its output first, so the
// arguments change places.
void TBlockChainLink::DecryptBlocks(const std::uint8_t* In, std::uint8_t* Out, std::size_t Blocks) {
  BlockByBlock(static_cast<std::size_t>(FCV.ContentSize()), In, Out, Blocks,
               [this](TMemoryStream& Cipher, TMemoryStream& Plain) { Decrypt_Block(Plain, Cipher); });
}
