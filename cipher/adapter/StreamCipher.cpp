/*
 * By default a decryptor refuses to resume by throwing; TNoncibleDecryptor overrides this.
 */
#include "cipher/adapter/StreamCipher.h"

#include "cipher/algorithm/CodecError.h"

void IStreamDecryptor::ResumeAfter(const std::uint8_t*) {
  throw ECodecError("IStreamDecryptor.ResumeAfter - The decryptor cannot resume within a message.");
}
