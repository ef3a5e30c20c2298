/*
 * Stores the answers given at construction and returns copies of them, so a hash can be listed
 * without any code that computes it. Nothing changes after construction.
 */
#pragma once
#include <string>

#include "cipher/hash/HashDsc.h"

// A hash as the registry lists it: constant answers only.
class THashDescriptor : public IHashDsc {
 public:
  // ProgId comes before DisplayName, and DigestSize before UpdateSize; swapped arguments of one
  // type still compile. Both sizes are in bits, as 160 and 512 for SHA-1.
  THashDescriptor(std::u16string ProgId, std::u16string DisplayName, TAlgorithmicFeatureSet Features, int DigestSize,
                  int UpdateSize, std::u16string DefinitionURL, std::u16string WikipediaReference);

  std::u16string DisplayName() const override { return FDisplayName; }
  std::u16string ProgId() const override { return FProgId; }
  TAlgorithmicFeatureSet Features() const override { return FFeatures; }
  std::u16string DefinitionURL() const override { return FDefinitionURL; }
  std::u16string WikipediaReference() const override { return FWikipediaReference; }
  int DigestSize() const override { return FDigestSize; }
  int UpdateSize() const override { return FUpdateSize; }

 private:
  std::u16string FProgId;
  std::u16string FDisplayName;
  TAlgorithmicFeatureSet FFeatures;
  int FDigestSize;
  int FUpdateSize;
  std::u16string FDefinitionURL;
  std::u16string FWikipediaReference;
};
