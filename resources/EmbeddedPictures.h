#pragma once
#include <cstdint>
#include <span>
#include <string_view>

// A picture embedded into the program at build time: its resource name and its PNG bytes.
struct TEmbeddedPicture {
  std::string_view Name;
  std::span<const std::uint8_t> Bytes;
};

// Every embedded picture, sorted by name.
std::span<const TEmbeddedPicture> EmbeddedPictures();
