#pragma once
// Figures of runs repeated in turns on a shared machine: each the median, with the smallest and
// largest as its spread; ratios are taken pair by pair of runs made one after the other.
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

struct Spread {
  double median = 0, min = 0, max = 0;
};

inline Spread SpreadOf(std::vector<double> values) {
  if (values.empty()) return {};
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  return {median, values.front(), values.back()};
}

inline Spread RatioOf(const std::vector<double>& ours, const std::vector<double>& reference) {
  std::vector<double> ratios;
  for (std::size_t i = 0; i < std::min(ours.size(), reference.size()); ++i) ratios.push_back(ours[i] / reference[i]);
  return SpreadOf(ratios);
}

// "1234.5 (1100.0-1300.2)", or with Digits decimals.
inline std::string Text(const Spread& figure, int digits = 1) {
  char text[96];
  std::snprintf(text, sizeof text, "%.*f (%.*f-%.*f)", digits, figure.median, digits, figure.min, digits, figure.max);
  return text;
}
