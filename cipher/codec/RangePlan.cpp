/*
 * Decides how many threads decipher a file and how its body is cut into ranges.
 */
#include "cipher/codec/RangePlan.h"

#include <algorithm>

#include "platform/UsableCores.h"

namespace {

constexpr std::int64_t BlockBytes = 16;
constexpr std::int64_t MinimumRangeBytes = 64 * 1024;

}  // namespace

unsigned RangedDecryptionWorkers(const TRangedDecryptionTuning& Tuning, std::int64_t CiphertextBytes) {
  if (CiphertextBytes < Tuning.Threshold) return 0;
  // Even on one core a worker beats the serial path, which hands every piece between threads.
  return Tuning.Workers > 0 ? Tuning.Workers : platform::UsableCores();
}

TRangePlan PlanRanges(std::int64_t BodyBytes, unsigned Workers, std::int64_t LargestRange) {
  Workers = std::max(Workers, 1u);
  // About four ranges a worker: 10 MiB for 8 workers gives 320 KiB each, so 32 ranges under a 1
  // MiB limit. 100 KiB would give 3200 bytes, is raised to 64 KiB and makes 2 ranges, hence 2
  // workers.
  const std::int64_t Spread = std::max(MinimumRangeBytes, BodyBytes / (4 * std::int64_t{Workers}));
  TRangePlan Plan;
  // Rounded down to whole cipher blocks, but at least one, so the division below cannot be by
  // zero.
  Plan.RangeBytes = std::max(BlockBytes, std::min(Spread, LargestRange) / BlockBytes * BlockBytes);
  Plan.Ranges = (BodyBytes + Plan.RangeBytes - 1) / Plan.RangeBytes;
  Plan.Workers = static_cast<unsigned>(std::clamp<std::int64_t>(Plan.Ranges, 1, Workers));
  return Plan;
}
