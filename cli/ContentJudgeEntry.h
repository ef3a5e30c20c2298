#pragma once
#include <cstddef>
#include <cstdint>

#include "lib/content/OutputPlausibility.h"

// The content module's one function, by which sealwise-cli asks JudgeOutput without linking the
// content-type database and Qt: Result gets the judgement of Head under the name Name.
inline constexpr char ContentJudgeSymbol[] = "SealwiseJudgeOutput";
using TContentJudgeEntry = void (*)(const std::uint8_t* Head, std::size_t HeadBytes, const char16_t* Name,
                                    std::size_t NameLength, TOutputJudgement* Result);
