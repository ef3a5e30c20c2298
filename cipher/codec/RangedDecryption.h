#pragma once
#include <cstdint>
#include <string>

#include "cipher/algorithm/BlockCipher.h"
#include "cipher/algorithm/BlockCodec.h"
#include "cipher/codec/RangePlan.h"
#include "cipher/codec/RangeWork.h"
#include "cipher/stream/WipedBuffer.h"
#include "cipher/stream/WriteBehindStream.h"

enum class TRangedResult { rrComplete, rrStopped, rrInputShort };

// Deciphers the Blocks whole 16-byte CBC blocks that start at BodyOffset of the input into the
// output from offset 0, with Cv as the chaining value before the first, by the CBC runs of the
// cipher's block codecs (DecryptCBC). Each range starts from the ciphertext block before it.
// From some number of workers on, they write through a mapping of the output (see
// TRangedDecryptionTuning).
// Progress runs on the calling thread with the bytes done so far; a false result stops the work.
// Read and write failures raise EFileIoError; an input that ends early gives rrInputShort.
class TRangedDecryption {
 public:
  using TProgress = TRangeWork::TProgress;

  TRangedDecryption(IBlockCipher& Cipher, TSymetricKey& Key, int InputHandle, std::u16string InputName,
                    TWriteBehindStream& Output, const TRangedDecryptionTuning& Tuning);
  TRangedResult Run(std::int64_t BodyOffset, std::int64_t Blocks, const std::uint8_t* Cv, unsigned Workers,
                    const TProgress& Progress);

 private:
  // Whether Workers write through a mapping of the output (see TRangedDecryptionTuning).
  bool MapsOutput(unsigned Workers, const IBlockCodec& Codec) const;
  // One worker: takes ranges until none is left or the work stops.
  void DecipherRanges(TRangeWork& Work, IBlockCodec& Codec);
  // Reads the range piece by piece after the ciphertext block before it (the chaining value at
  // the start), deciphers each and writes it where it belongs; false when the input ended early.
  bool DecipherRange(std::int64_t From, std::int64_t Bytes, IBlockCodec& Codec, TWipedBuffer& Buffer);
  // Count bytes of the body from From; false when the input ended before them.
  bool ReadBody(std::uint8_t* Buffer, std::int64_t Count, std::int64_t From);

  IBlockCipher& FCipher;
  TSymetricKey& FKey;
  int FInput;
  std::u16string FInputName;
  TWriteBehindStream& FOutput;
  const TRangedDecryptionTuning& FTuning;
  std::int64_t FBodyOffset = 0;
  const std::uint8_t* FFirstCv = nullptr;
};
