/*
 * Stores the constant answers that a chaining mode passes in from its constructor.
 */
#include "cipher/modes/ChainingModelBase.h"

#include <utility>

TChainingModelBase::TChainingModelBase(std::u16string ProgId, std::u16string DisplayName,
                                       TAlgorithmicFeatureSet Features, std::u16string WikipediaReference,
                                       TChainFlagSet Flags)
    : FProgId(std::move(ProgId)),
      FDisplayName(std::move(DisplayName)),
      FFeatures(Features),
      FWikipediaReference(std::move(WikipediaReference)),
      FFlags(Flags) {}

// One reference serves the modes built on this base, so it is no constructor argument; a mode may
// override it.
std::u16string TChainingModelBase::DefinitionURL() const {
  return u"https://csrc.nist.gov/publications/detail/sp/800-38a/final";
}
