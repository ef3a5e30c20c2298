#pragma once
#include <string>

#include "cipher/algorithm/AlgorithmicFeature.h"

// What every algorithm object answers; ProgId is the identifier the registry finds it by.
class ICryptoGraphicAlgorithm {
 public:
  virtual ~ICryptoGraphicAlgorithm() = default;
  virtual std::u16string DisplayName() const = 0;
  virtual std::u16string ProgId() const = 0;
  virtual TAlgorithmicFeatureSet Features() const = 0;
  virtual std::u16string DefinitionURL() const = 0;
  virtual std::u16string WikipediaReference() const = 0;
};
