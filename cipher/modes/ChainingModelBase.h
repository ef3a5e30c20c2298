/*
 * Answers the descriptive questions about a chaining mode from values fixed at construction,
 * leaving the start methods to the derived modes.
 */
#pragma once
#include <string>

#include "cipher/modes/BlockChainingModel.h"

// Constant descriptor answers shared by the chaining modes.
class TChainingModelBase : public IBlockChainingModel {
 public:
  // ProgId comes first and DisplayName second; both are strings, so a swap would compile. Flags
  // tell the engine how to drive the links.
  TChainingModelBase(std::u16string ProgId, std::u16string DisplayName, TAlgorithmicFeatureSet Features,
                     std::u16string WikipediaReference, TChainFlagSet Flags);

  std::u16string DisplayName() const override { return FDisplayName; }
  std::u16string ProgId() const override { return FProgId; }
  TAlgorithmicFeatureSet Features() const override { return FFeatures; }
  std::u16string DefinitionURL() const override;
  std::u16string WikipediaReference() const override { return FWikipediaReference; }
  TChainFlagSet ChainFlags() const override { return FFlags; }

 private:
  std::u16string FProgId;
  std::u16string FDisplayName;
  TAlgorithmicFeatureSet FFeatures;
  std::u16string FWikipediaReference;
  TChainFlagSet FFlags;
};
