#include "cipher/algorithm/BlockCodec.h"

void IBlockCodec::Encrypt_Block(TMemoryStream& Plaintext, TMemoryStream& Ciphertext) {
  EncryptBlock(Plaintext.Memory(), Ciphertext.Memory());
}

void IBlockCodec::Decrypt_Block(TMemoryStream& Plaintext, TMemoryStream& Ciphertext) {
  DecryptBlock(Ciphertext.Memory(), Plaintext.Memory());
}
