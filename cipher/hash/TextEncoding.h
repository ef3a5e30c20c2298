#pragma once
#include <functional>
#include <string>
#include <string_view>

// Turns a password into bytes before hashing.
using TEncoding = std::function<std::string(std::u16string_view Text)>;

// The system's ANSI code page (Windows-1252).
TEncoding AnsiEncoding();
