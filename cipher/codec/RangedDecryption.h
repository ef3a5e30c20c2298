#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "cipher/algorithm/BlockCipher.h"
#include "cipher/stream/WriteBehindStream.h"

// When and how a file's CBC blocks are deciphered in ranges on several cores. Process-wide;
// tests lower the figures to reach many range boundaries with small files.
struct TRangedDecryptionTuning {
  std::int64_t Threshold = 2 << 20;   // ciphertext bytes from which ranges pay off
  std::int64_t RangeBytes = 1 << 20;  // the most a range takes; smaller for smaller files
  unsigned Workers = 0;               // 0: one a usable core
};
TRangedDecryptionTuning& RangedDecryptionTuning();

// The threads that decipher ranges of whole CBC blocks: 0 when the file is too small for ranges.
unsigned RangedDecryptionWorkers(std::int64_t CiphertextBytes);

enum class TRangedResult { rrComplete, rrStopped, rrInputShort };

// Deciphers the Blocks whole 16-byte CBC blocks that start at BodyOffset of the input into the
// output from offset 0, with Cv as the chaining value before the first, by the CBC runs of the
// cipher's block codecs (DecryptCBC). Each range starts from the ciphertext block before it.
// Progress runs on the calling thread with the bytes done so far; a false result stops the work.
// Read and write failures raise EFileIoError; an input that ends early gives rrInputShort.
class TRangedDecryption {
 public:
  using TProgress = std::function<bool(std::int64_t Done)>;

  TRangedDecryption(IBlockCipher& Cipher, TSymetricKey& Key, int InputHandle, std::u16string InputName,
                    TWriteBehindStream& Output);
  TRangedResult Run(std::int64_t BodyOffset, std::int64_t Blocks, const std::uint8_t* Cv, unsigned Workers,
                    const TProgress& Progress);

 private:
  IBlockCipher& FCipher;
  TSymetricKey& FKey;
  int FInput;
  std::u16string FInputName;
  TWriteBehindStream& FOutput;
};
