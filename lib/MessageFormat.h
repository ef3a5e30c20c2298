#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

// Replaces each "%s" of Template, in order, with the next argument; surplus "%s" stay as they are.
std::u16string FormatMessage(std::u16string_view Template, std::initializer_list<std::u16string_view> Args);
