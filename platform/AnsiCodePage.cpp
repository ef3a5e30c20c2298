#include "platform/AnsiCodePage.h"

#include <algorithm>
#include <array>
#include <optional>

#include "platform/Utf16.h"

namespace platform {
namespace {

constexpr char Default = '?';

// Code points of the bytes 0x80..0x9F; 0 where the byte is unassigned.
constexpr std::array<char16_t, 32> Cp1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Best fit for U+0100..U+017F, indexed by code point - 0x100.
constexpr std::string_view LatinExtendedA =
    "AaAaAaCcCcCcCcDd??EeEeEeEeEeGgGg"
    "GgGgHh??IiIiIiIiI???JjKk?LlLlLl?"
    "?LlNnNnNn???OoOoOo??RrRrRrSsSsSs"
    "??TtTt??UuUuUuUuUuUuWwYy?ZzZz???";

std::optional<char> FromCodePage(char16_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  if (c <= 0x9F && Cp1252High[c - 0x80] == 0) return static_cast<char>(c);
  const auto* it = std::find(Cp1252High.begin(), Cp1252High.end(), c);
  if (it != Cp1252High.end()) return static_cast<char>(0x80 + (it - Cp1252High.begin()));
  return std::nullopt;
}

char BestFit(char16_t c) {
  if (c >= 0x100 && c < 0x180) return LatinExtendedA[c - 0x100];
  if (c >= 0xFF01 && c <= 0xFF5E) return static_cast<char>(c - 0xFF01 + 0x21);
  return Default;
}

char16_t ToUtf16(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F && Cp1252High[byte - 0x80] != 0) return Cp1252High[byte - 0x80];
  return byte;
}

}  // namespace

std::string ToAnsi(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const char32_t cp = NextCodePoint(text, i);
    // A character outside the basic plane has no byte and no best fit.
    out +=
        cp >= 0x10000 ? Default : FromCodePage(static_cast<char16_t>(cp)).value_or(BestFit(static_cast<char16_t>(cp)));
  }
  return out;
}

std::u16string FromAnsi(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  for (const char byte : bytes) out += ToUtf16(static_cast<unsigned char>(byte));
  return out;
}

}  // namespace platform
