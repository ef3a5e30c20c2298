#pragma once
#include <optional>
#include <span>
#include <string_view>

#include "cipher/algorithm/IntegerRange.h"

// A range declared on one operation of a class, e.g. {u"SeedByteSize", {1, 32}}.
struct TOperationRange {
  std::u16string_view Operation;
  IntegerRange Range;
};

// Per-operation metadata of a class; a class declares its ranges by overriding OperationRanges.
class IOperationMetadata {
 public:
  virtual ~IOperationMetadata() = default;
  virtual std::span<const TOperationRange> OperationRanges() const { return {}; }
};

// The first range declared on Operation, the name compared case-insensitively.
std::optional<IntegerRange> FindIntegerRange(const IOperationMetadata& Class, std::u16string_view Operation);
