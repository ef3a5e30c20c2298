#pragma once

#include <string>
#include <string_view>

// The output name proposed for an input file: its folder (a lone delimiter when it has none), its
// name without extension, "-", the suffix word, its extension.
std::u16string ProposeOutputName(std::u16string_view InputFileName, std::u16string_view Suffix);

// True when FileName looks like a proposal with Suffix: its name without extension ends with "-"
// and the suffix word, letter case ignored.
bool IsProposedOutputName(std::u16string_view FileName, std::u16string_view Suffix);
