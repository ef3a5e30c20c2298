#pragma once
#include <cstdint>
#include <span>

// Whether JudgeOutput finds Head plausible whatever the output's name, which tells without the
// content-type database: bytes far from random (LooksStructured once the repeats are left out)
// pass under every name, typed or not.
bool IsPlausibleUnderEveryName(std::span<const std::uint8_t> Head);
