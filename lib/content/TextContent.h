#pragma once
#include <cstdint>
#include <span>

#include "lib/content/ContentType.h"

// Whether the beginning of a file reads as text: what the content-type database takes for text
// (ASCII, UTF-8, 8-bit code pages, UTF-16 with a byte order mark, text formats it recognises),
// or UTF-16 or UTF-32 in either byte order without a byte order mark. Empty content is text.
// DataType is the database's type for Head (DataContentType).
bool LooksLikeText(std::span<const std::uint8_t> Head, const TContentType& DataType);
