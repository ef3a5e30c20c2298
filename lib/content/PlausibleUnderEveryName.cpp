/*
 * Drops repeated units first, since repeats alone can raise the statistic.
 */
#include "lib/content/PlausibleUnderEveryName.h"

#include "lib/content/ByteHistogram.h"

bool IsPlausibleUnderEveryName(std::span<const std::uint8_t> Head) {
  return LooksStructured(WithoutRepeatedUnits(Head));
}
