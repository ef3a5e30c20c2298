#pragma once
#include <cstdint>

// When and how a file's CBC blocks are deciphered in ranges on several cores. The codec holds one;
// tests lower the figures to reach many range boundaries with small files.
struct TRangedDecryptionTuning {
  std::int64_t Threshold = 2 << 20;   // ciphertext bytes from which ranges pay off
  std::int64_t RangeBytes = 1 << 20;  // the most a range takes; smaller for smaller files
  unsigned Workers = 0;               // 0: one a usable core
  // From this many workers on they write through a mapping of the output instead of taking turns
  // on the file's lock with their write calls, which from there on spend their time waiting for it;
  // fewer do not wait long enough to pay for the mapping's page faults and zero-filled pages.
  // 0: never.
  unsigned MappedFromWorkers = 8;
  // Only for a block codec that deciphers several blocks at once (a SIMD path), fast enough to
  // outrun the write calls; on the slower paths the calls measured faster. Tests and benchmarks
  // clear it.
  bool MappedForParallelOnly = true;
};

// The threads that decipher ranges of whole CBC blocks: 0 when the file is too small for ranges.
unsigned RangedDecryptionWorkers(const TRangedDecryptionTuning& Tuning, std::int64_t CiphertextBytes);

// How a body of whole 16-byte blocks is cut into ranges of RangeBytes (the last may be shorter).
struct TRangePlan {
  std::int64_t RangeBytes = 0;
  std::int64_t Ranges = 0;
  unsigned Workers = 0;  // never more than there are ranges

  bool operator==(const TRangePlan&) const = default;
};

// A few ranges a worker, so that the workers end together, but none smaller than pays for its
// calls nor larger than the tuning's.
TRangePlan PlanRanges(std::int64_t BodyBytes, unsigned Workers, std::int64_t LargestRange);
