/*
 * Encrypting and decrypting share this one setup, so a file is read back with the same algorithms
 * that wrote it.
 */
#include "lib/FileCodecSetup.h"

#include "cipher/codec/Codec.h"
#include "cipher/registry/CryptographicLibrary.h"

void ConfigureFileCodec(TCodec& Codec, TCryptographicLibrary& Library, const std::u16string& Password) {
  Codec.SetCryptoLibrary(&Library);
  Codec.SetStreamCipherId(SFileStreamCipherId);
  Codec.SetBlockCipherId(SFileBlockCipherId);
  Codec.SetChainModeId(SFileChainModeId);
  Codec.Reset();
  Codec.SetPassword(Password);
}
