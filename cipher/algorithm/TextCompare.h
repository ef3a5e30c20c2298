#pragma once
#include <string_view>

// Equality ignoring letter case (ASCII and Latin-1 letters), as identifier look-ups compare.
bool SameText(std::u16string_view a, std::u16string_view b);
