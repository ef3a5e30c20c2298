/*
 * Searches the embedded pictures for an exact, case-sensitive name and returns a view of the
 * stored bytes, not a copy; an unknown name throws instead of giving an empty view.
 */
#include "lib/PictureResources.h"

#include <algorithm>
#include <string>

#include "resources/EmbeddedPictures.h"

std::span<const std::uint8_t> PictureResource(std::string_view Name) {
  const auto Pictures = EmbeddedPictures();
  const auto Found = std::find_if(Pictures.begin(), Pictures.end(),
                                  [Name](const TEmbeddedPicture& Picture) { return Picture.Name == Name; });
  if (Found == Pictures.end()) throw EResourceNotFound("Resource " + std::string(Name) + " not found");
  return Found->Bytes;
}
