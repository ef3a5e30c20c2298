/*
 * Searches a class's declared ranges in order; an operation without an entry yields nullopt.
 */
#include "cipher/algorithm/OperationMetadata.h"

#include "cipher/algorithm/TextCompare.h"

std::optional<IntegerRange> FindIntegerRange(const IOperationMetadata& Class, std::u16string_view Operation) {
  for (const TOperationRange& Entry : Class.OperationRanges())
    if (SameText(Entry.Operation, Operation)) return Entry.Range;
  return std::nullopt;
}
