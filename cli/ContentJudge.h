#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "lib/content/OutputPlausibility.h"

// JudgeOutput from the content module, which is loaded with the content-type database and Qt only
// when a decryption is judged, so that every other command starts without them. Throws TCliError
// when the module cannot be loaded.
TOutputJudgement JudgeOutputOnDemand(std::span<const std::uint8_t> Head, std::u16string_view OutputName);
