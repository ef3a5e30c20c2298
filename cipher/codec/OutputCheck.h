#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

// Judges the new output of a file operation by its beginning (the first OutputCheckHeadSize
// bytes, or all of a shorter output) once it is complete, before it takes the output's name;
// false discards it and leaves any old output as it was.
using TOutputCheck = std::function<bool(std::span<const std::uint8_t> Head)>;

inline constexpr std::size_t OutputCheckHeadSize = 4096;
