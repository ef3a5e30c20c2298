/*
 * Fills a hash's description once, at construction: the texts come in by value and are moved into
 * the fields, so a caller's temporaries need no second copy.
 */
#include "cipher/hash/HashDescriptor.h"

#include <utility>

THashDescriptor::THashDescriptor(std::u16string ProgId, std::u16string DisplayName, TAlgorithmicFeatureSet Features,
                                 int DigestSize, int UpdateSize, std::u16string DefinitionURL,
                                 std::u16string WikipediaReference)
    : FProgId(std::move(ProgId)),
      FDisplayName(std::move(DisplayName)),
      FFeatures(Features),
      FDigestSize(DigestSize),
      FUpdateSize(UpdateSize),
      FDefinitionURL(std::move(DefinitionURL)),
      FWikipediaReference(std::move(WikipediaReference)) {}
