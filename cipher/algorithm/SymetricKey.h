#pragma once
#include "cipher/stream/Stream.h"

// Key of a symmetric cipher; owned by whoever asked for it.
class TSymetricKey {
 public:
  virtual ~TSymetricKey() = default;
  virtual void SaveToStream(TStream& Stream) = 0;
  // Overwrites the key material with zeros.
  virtual void Burn() = 0;

 protected:
  TSymetricKey() = default;
  TSymetricKey(const TSymetricKey&) = default;
  TSymetricKey& operator=(const TSymetricKey&) = default;
};
