#pragma once
#include "cipher/algorithm/OperationMetadata.h"

// Reaches the object behind an interface, with the metadata its class declares.
class IControlObject {
 public:
  virtual ~IControlObject() = default;
  virtual const IOperationMetadata* ControlObject() const = 0;
};
