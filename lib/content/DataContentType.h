#pragma once
#include <cstdint>
#include <span>

#include "lib/content/ContentType.h"

// The content type that the database's signatures and its text rule find in Head.
TContentType DataContentType(std::span<const std::uint8_t> Head);
