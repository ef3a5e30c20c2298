#pragma once
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>

class EResourceNotFound : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The PNG bytes of the picture stored under Name ("NEW_24", "CHECKED_24", ...).
// Throws EResourceNotFound for a name the program lacks.
std::span<const std::uint8_t> PictureResource(std::string_view Name);
