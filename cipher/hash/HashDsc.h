#pragma once
#include "cipher/algorithm/CryptoGraphicAlgorithm.h"

// A hash algorithm descriptor as the registry lists it.
class IHashDsc : public ICryptoGraphicAlgorithm {
 public:
  virtual int DigestSize() const = 0;  // bits
  virtual int UpdateSize() const = 0;  // bits of one input block
};
