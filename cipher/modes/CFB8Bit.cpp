/*
 * Turns the block cipher into a byte-wise stream cipher by encrypting a shift register held in FCV
 * and using the first output byte as the key byte. Each byte first gets its key byte and then
 * shifts its ciphertext into the register, so both directions see the same registers. One block
 * encryption is spent per byte.
 */
#include "cipher/modes/CFB8Bit.h"

#include <cstring>
#include <utility>

#include "cipher/stream/StreamHelpers.h"

TCFB_8Bit::TCFB_8Bit()
    : TChainingModelBase(u"native.CFB-8bit", u"CFB 8-bit", {afOpenSourceSoftware},
                         u"Block_cipher_modes_of_operation#Cipher_feedback_.28CFB.29",
                         {ChainKeyStream, ChainByteWise}) {}

std::unique_ptr<TBlockChainLink> TCFB_8Bit::Start_Encrypt(TSymetricKey* Key, const TMemoryStream& IV,
                                                          std::shared_ptr<IBlockCodec> Codec) {
  return std::make_unique<TCFB_8BitLink>(Key, IV, std::move(Codec));
}

std::unique_ptr<TBlockChainLink> TCFB_8Bit::Start_Decrypt(TSymetricKey* Key, const TMemoryStream& IV,
                                                          std::shared_ptr<IBlockCodec> Codec) {
  // Both directions share one link class; the caller's choice of 8-bit method sets the direction.
  return std::make_unique<TCFB_8BitLink>(Key, IV, std::move(Codec));
}

TCFB_8BitLink::TCFB_8BitLink(TSymetricKey* Key, const TMemoryStream& IV, std::shared_ptr<IBlockCodec> Cipher)
    : TBlockChainLink(Key, IV, std::move(Cipher)), FTemp(FCV.ContentSize()), FBlockSize_Minus1(FCV.ContentSize() - 1) {}

TCFB_8BitLink::~TCFB_8BitLink() { WipeStream(FTemp); }

void TCFB_8BitLink::Burn() {
  TBlockChainLink::Burn();
  WipeStream(FTemp);
}

std::unique_ptr<TBlockChainLink> TCFB_8BitLink::Clone() const {
  // FTemp is not copied because NextKeyByte rewrites it before reading.
  return std::make_unique<TCFB_8BitLink>(FKey, FCV, FCipher);
}

std::uint8_t TCFB_8BitLink::NextKeyByte() {
  FCipher->Encrypt_Block(FCV, FTemp);
  return FTemp.Memory()[0];
}

void TCFB_8BitLink::ShiftIn(std::uint8_t Ciphertext) {
  std::uint8_t* Register = FCV.Memory();
  // The ranges overlap, hence memmove: a register 01 02 03 04 that takes in 09 becomes 02 03 04
  // 09.
  std::memmove(Register, Register + 1, static_cast<std::size_t>(FBlockSize_Minus1));
  Register[FBlockSize_Minus1] = Ciphertext;
}

void TCFB_8BitLink::Encrypt_8bit(std::uint8_t Plaintext, std::uint8_t& Ciphertext) {
  Ciphertext = static_cast<std::uint8_t>(NextKeyByte() ^ Plaintext);
  ShiftIn(Ciphertext);
}

void TCFB_8BitLink::Decrypt_8bit(std::uint8_t& Plaintext, std::uint8_t Ciphertext) {
  Plaintext = static_cast<std::uint8_t>(NextKeyByte() ^ Ciphertext);
  // Ciphertext is passed by value, so it still holds the input even if Plaintext refers to the
  // same variable.
  ShiftIn(Ciphertext);
}
