/*
 * Wraps the platform's ANSI conversion in a callable without state.
 */
#include "cipher/hash/TextEncoding.h"

#include "platform/AnsiCodePage.h"

TEncoding AnsiEncoding() {
  return [](std::u16string_view Text) { return platform::ToAnsi(Text); };
}
