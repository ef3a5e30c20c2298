#pragma once

// An admissible range of integers, bounds included.
struct IntegerRange {
  int FMin = 0;
  int FMax = 0;
  constexpr bool operator==(const IntegerRange&) const = default;
};
