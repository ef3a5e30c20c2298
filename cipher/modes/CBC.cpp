/*
 * Implements CBC links that chain through FCV, which holds the previous ciphertext block, or the
 * IV before the first one. The mode object makes a new link for each message and fixes its
 * direction then. Single blocks are chained here through streams, while raw runs go to the codec
 * together with FCV's memory.
 */
#include "cipher/modes/CBC.h"

#include <cstring>
#include <utility>

#include "cipher/stream/StreamHelpers.h"

TCBC::TCBC()
    : TChainingModelBase(u"native.CBC", u"CBC", {afStar, afOpenSourceSoftware},
                         u"Cipher_block_chaining#Cipher-block_chaining_.28CBC.29", {}) {}

std::unique_ptr<TBlockChainLink> TCBC::Start_Encrypt(TSymetricKey* Key, const TMemoryStream& IV,
                                                     std::shared_ptr<IBlockCodec> Codec) {
  return std::make_unique<TCBCLink>(Key, IV, std::move(Codec), false);
}

std::unique_ptr<TBlockChainLink> TCBC::Start_Decrypt(TSymetricKey* Key, const TMemoryStream& IV,
                                                     std::shared_ptr<IBlockCodec> Codec) {
  return std::make_unique<TCBCLink>(Key, IV, std::move(Codec), true);
}

TCBCLink::TCBCLink(TSymetricKey* Key, const TMemoryStream& IV, std::shared_ptr<IBlockCodec> Cipher, bool Decrypting)
    : TBlockChainLink(Key, IV, std::move(Cipher)) {
  // Only decryption needs room for a second block; its presence also marks the direction for
  // Clone.
  if (Decrypting) FNextCV = std::make_unique<TMemoryStream>(FCV.ContentSize());
}

TCBCLink::~TCBCLink() {
  if (FNextCV) WipeStream(*FNextCV);
}

void TCBCLink::Burn() {
  TBlockChainLink::Burn();
  if (FNextCV) WipeStream(*FNextCV);
}

std::unique_ptr<TBlockChainLink> TCBCLink::Clone() const {
  // The current FCV is passed as the IV, so the copy carries on from this point of the message.
  auto Result = std::make_unique<TCBCLink>(FKey, FCV, FCipher, FNextCV != nullptr);
  if (FNextCV) CopyMemoryStream(*Result->FNextCV, *FNextCV);
  return Result;
}

void TCBCLink::Encrypt_Block(TMemoryStream& Plaintext, TMemoryStream& Ciphertext) {
  // FCV itself takes the XOR and becomes the cipher input, so Plaintext stays unchanged; the
  // ciphertext then replaces it.
  XORStreams(FCV, Plaintext);
  FCipher->Encrypt_Block(FCV, Ciphertext);
  std::memcpy(FCV.Memory(), Ciphertext.Memory(), static_cast<std::size_t>(FCV.ContentSize()));
}

void TCBCLink::Decrypt_Block(TMemoryStream& Plaintext, TMemoryStream& Ciphertext) {
  // Saved first, because the codec's output would overwrite the ciphertext if both were one
  // stream, while FCV is still needed for the XOR.
  std::memcpy(FNextCV->Memory(), Ciphertext.Memory(), static_cast<std::size_t>(FNextCV->ContentSize()));
  FCipher->Decrypt_Block(Plaintext, Ciphertext);
  XORStreams(Plaintext, FCV);
  std::memcpy(FCV.Memory(), FNextCV->Memory(), static_cast<std::size_t>(FCV.ContentSize()));
}

void TCBCLink::EncryptBlocks(const std::uint8_t* In, std::uint8_t* Out, std::size_t Blocks) {
  FCipher->EncryptCBC(FCV.Memory(), In, Out, Blocks);
}

void TCBCLink::DecryptBlocks(const std::uint8_t* In, std::uint8_t* Out, std::size_t Blocks) {
  FCipher->DecryptCBC(FCV.Memory(), In, Out, Blocks);
}
