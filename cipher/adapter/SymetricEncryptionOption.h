#pragma once
#include <cstdint>

// Advanced options of block-adapter encryption. The system always leaves the set empty.
enum TSymetricEncryptionOption : std::uint8_t { optUseGivenIV = 0, optOpenSSL_CompatibilityMode = 1 };
using TSymetricEncryptionOptionSet = std::uint8_t;
