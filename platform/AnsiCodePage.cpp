/*
 * Converts text between UTF-16 and Windows code page 1252. ToAnsi takes one code point at a time,
 * asks FromCodePage for its exact byte and falls back to BestFit, which gives a substitute or '?'.
 * FromAnsi goes the other way through ToUtf16. Both directions read Cp1252High, which covers the
 * one range where the code page departs from Latin-1, so bytes passed through FromAnsi and then
 * ToAnsi come back unchanged. Best fits and '?' cannot be undone.
 */
#include "platform/AnsiCodePage.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>

#include "platform/Utf16.h"

namespace platform {
namespace {

// LatinExtendedA spells the same '?' out in its gaps, so a change here has to be made there too.
constexpr char Default = '?';

// Code points of the bytes 0x80..0x9F; 0 where the byte is unassigned.
constexpr std::array<char16_t, 32> Cp1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// The code page's best fits (Microsoft's WindowsBestFit table for 1252): Latin Extended-A by
// code point - 0x100, fullwidth ASCII by offset, the others in order of code point.
constexpr std::string_view LatinExtendedA =
    "AaAaAaCcCcCcCcDd\320dEeEeEeEeEeGgGg"  // U+0110 is the byte 0xD0
    "GgGgHhHhIiIiIiIiIi??JjKk?LlLlLl?"
    "?LlNnNnNn???OoOoOo??RrRrRrSsSsSs"
    "??TtTtTtUuUuUuUuUuUuWwYy?ZzZz???";

// One best fit: a UTF-16 unit and the code page byte that replaces it. The byte need not be ASCII:
// U+0191 becomes 0x83.
struct Fit {
  char16_t Unit;
  char Byte;
};

// Must stay sorted by Unit, because BestFit does a binary search; an entry out of order could be
// missed and its character turn into '?'. Units that FromCodePage maps need no entry, since the
// exact byte wins.
constexpr Fit OtherFits[] = {
    {0x0180, 'b'},    {0x0189, '\xD0'}, {0x0191, '\x83'}, {0x0197, 'I'},    {0x019A, 'l'},    {0x019F, 'O'},
    {0x01A0, 'O'},    {0x01A1, 'o'},    {0x01AB, 't'},    {0x01AE, 'T'},    {0x01AF, 'U'},    {0x01B0, 'u'},
    {0x01B6, 'z'},    {0x01C0, '|'},    {0x01C3, '!'},    {0x01CD, 'A'},    {0x01CE, 'a'},    {0x01CF, 'I'},
    {0x01D0, 'i'},    {0x01D1, 'O'},    {0x01D2, 'o'},    {0x01D3, 'U'},    {0x01D4, 'u'},    {0x01D5, 'U'},
    {0x01D6, 'u'},    {0x01D7, 'U'},    {0x01D8, 'u'},    {0x01D9, 'U'},    {0x01DA, 'u'},    {0x01DB, 'U'},
    {0x01DC, 'u'},    {0x01DE, 'A'},    {0x01DF, 'a'},    {0x01E4, 'G'},    {0x01E5, 'g'},    {0x01E6, 'G'},
    {0x01E7, 'g'},    {0x01E8, 'K'},    {0x01E9, 'k'},    {0x01EA, 'O'},    {0x01EB, 'o'},    {0x01EC, 'O'},
    {0x01ED, 'o'},    {0x01F0, 'j'},    {0x0261, 'g'},    {0x02B9, '\''},   {0x02BA, '"'},    {0x02BC, '\''},
    {0x02C4, '^'},    {0x02C8, '\''},   {0x02C9, '\xAF'}, {0x02CA, '\xB4'}, {0x02CB, '`'},    {0x02CD, '_'},
    {0x02DA, '\xB0'}, {0x0300, '`'},    {0x0301, '\xB4'}, {0x0302, '^'},    {0x0303, '~'},    {0x0304, '\xAF'},
    {0x0305, '\xAF'}, {0x0308, '\xA8'}, {0x030A, '\xB0'}, {0x030E, '"'},    {0x0327, '\xB8'}, {0x0331, '_'},
    {0x0332, '_'},    {0x037E, ';'},    {0x0393, 'G'},    {0x0398, 'T'},    {0x03A3, 'S'},    {0x03A6, 'F'},
    {0x03A9, 'O'},    {0x03B1, 'a'},    {0x03B2, '\xDF'}, {0x03B4, 'd'},    {0x03B5, 'e'},    {0x03BC, '\xB5'},
    {0x03C0, 'p'},    {0x03C3, 's'},    {0x03C4, 't'},    {0x03C6, 'f'},    {0x04BB, 'h'},    {0x0589, ':'},
    {0x066A, '%'},    {0x2000, ' '},    {0x2001, ' '},    {0x2002, ' '},    {0x2003, ' '},    {0x2004, ' '},
    {0x2005, ' '},    {0x2006, ' '},    {0x2010, '-'},    {0x2011, '-'},    {0x2017, '='},    {0x2024, '\xB7'},
    {0x2032, '\''},   {0x2035, '`'},    {0x2044, '/'},    {0x2070, '\xB0'}, {0x2074, '4'},    {0x2075, '5'},
    {0x2076, '6'},    {0x2077, '7'},    {0x2078, '8'},    {0x207F, 'n'},    {0x2080, '0'},    {0x2081, '1'},
    {0x2082, '2'},    {0x2083, '3'},    {0x2084, '4'},    {0x2085, '5'},    {0x2086, '6'},    {0x2087, '7'},
    {0x2088, '8'},    {0x2089, '9'},    {0x20A1, '\xA2'}, {0x20A4, '\xA3'}, {0x20A7, 'P'},    {0x2102, 'C'},
    {0x2107, 'E'},    {0x210A, 'g'},    {0x210B, 'H'},    {0x210C, 'H'},    {0x210D, 'H'},    {0x210E, 'h'},
    {0x2110, 'I'},    {0x2111, 'I'},    {0x2112, 'L'},    {0x2113, 'l'},    {0x2115, 'N'},    {0x2118, 'P'},
    {0x2119, 'P'},    {0x211A, 'Q'},    {0x211B, 'R'},    {0x211C, 'R'},    {0x211D, 'R'},    {0x2124, 'Z'},
    {0x2128, 'Z'},    {0x212A, 'K'},    {0x212B, '\xC5'}, {0x212C, 'B'},    {0x212D, 'C'},    {0x212E, 'e'},
    {0x212F, 'e'},    {0x2130, 'E'},    {0x2131, 'F'},    {0x2133, 'M'},    {0x2134, 'o'},    {0x2205, '\xD8'},
    {0x2212, '-'},    {0x2213, '\xB1'}, {0x2215, '/'},    {0x2216, '\\'},   {0x2217, '*'},    {0x2218, '\xB0'},
    {0x2219, '\xB7'}, {0x221A, 'v'},    {0x221E, '8'},    {0x2223, '|'},    {0x2229, 'n'},    {0x2236, ':'},
    {0x223C, '~'},    {0x2248, '\x98'}, {0x2261, '='},    {0x2264, '='},    {0x2265, '='},    {0x226A, '\xAB'},
    {0x226B, '\xBB'}, {0x22C5, '\xB7'}, {0x2302, '\xA6'}, {0x2303, '^'},    {0x2310, '\xAC'}, {0x2320, '('},
    {0x2321, ')'},    {0x2329, '<'},    {0x232A, '>'},    {0x2500, '-'},    {0x2502, '\xA6'}, {0x250C, '+'},
    {0x2510, '+'},    {0x2514, '+'},    {0x2518, '+'},    {0x251C, '+'},    {0x2524, '\xA6'}, {0x252C, '-'},
    {0x2534, '-'},    {0x253C, '+'},    {0x2550, '-'},    {0x2551, '\xA6'}, {0x2552, '+'},    {0x2553, '+'},
    {0x2554, '+'},    {0x2555, '+'},    {0x2556, '+'},    {0x2557, '+'},    {0x2558, '+'},    {0x2559, '+'},
    {0x255A, '+'},    {0x255B, '+'},    {0x255C, '+'},    {0x255D, '+'},    {0x255E, '\xA6'}, {0x255F, '\xA6'},
    {0x2560, '\xA6'}, {0x2561, '\xA6'}, {0x2562, '\xA6'}, {0x2563, '\xA6'}, {0x2564, '-'},    {0x2565, '-'},
    {0x2566, '-'},    {0x2567, '-'},    {0x2568, '-'},    {0x2569, '-'},    {0x256A, '+'},    {0x256B, '+'},
    {0x256C, '+'},    {0x2580, '\xAF'}, {0x2584, '_'},    {0x2588, '\xA6'}, {0x258C, '\xA6'}, {0x2590, '\xA6'},
    {0x2591, '\xA6'}, {0x2592, '\xA6'}, {0x2593, '\xA6'}, {0x25A0, '\xA6'}, {0x263C, '\xA4'}, {0x2758, '|'},
    {0x3000, ' '},    {0x3008, '<'},    {0x3009, '>'},    {0x300A, '\xAB'}, {0x300B, '\xBB'}, {0x301A, '['},
    {0x301B, ']'},    {0x30FB, '\xB7'},
};

// The exact byte of c, or nothing when the code page lacks it; the empty result makes ToAnsi use
// the best fit.
std::optional<char> FromCodePage(char16_t c) {
  // Here the value is the byte itself: U+00E9 gives 0xE9. Returning early also keeps U+0000 from
  // the search below, where it would match the first unassigned entry and come out as 0x81.
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  // c is at least 0x80 by now, so the index stays within 0..31. U+0081 gives 0x81, but U+0080,
  // whose byte belongs to U+20AC, goes on, is found in no table and ends as '?'.
  if (c <= 0x9F && Cp1252High[c - 0x80] == 0) return static_cast<char>(c);
  const auto* it = std::find(Cp1252High.begin(), Cp1252High.end(), c);
  // The index is the byte's distance from 0x80: U+2019 stands at index 18 and gives 0x92.
  if (it != Cp1252High.end()) return static_cast<char>(0x80 + (it - Cp1252High.begin()));
  return std::nullopt;
}

// Accepts any unit, which matters because ToAnsi evaluates it even when an exact byte exists.
char BestFit(char16_t c) {
  // U+0141 reads index 0x41, an 'L'. Some gaps, such as U+0152 and U+0160, have an exact byte that
  // FromCodePage supplies first.
  if (c >= 0x100 && c < 0x180) return LatinExtendedA[c - 0x100];
  // The offset starts at '!' (0x21): U+FF21 is 0x20 further on and gives 0x41, 'A'.
  if (c >= 0xFF01 && c <= 0xFF5E) return static_cast<char>(c - 0xFF01 + 0x21);
  const auto* it = std::lower_bound(std::begin(OtherFits), std::end(OtherFits), c,
                                    [](const Fit& fit, char16_t unit) { return fit.Unit < unit; });
  // The search stops at the first entry not below c, which can be a neighbour or the end. For
  // U+0181 it stops at U+0189, so the units differ and the result is '?'.
  return it != std::end(OtherFits) && it->Unit == c ? it->Byte : Default;
}

char16_t ToUtf16(unsigned char byte) {
  // Byte 0x80 gives U+20AC; an unassigned byte such as 0x81 falls through and keeps its value.
  if (byte >= 0x80 && byte <= 0x9F && Cp1252High[byte - 0x80] != 0) return Cp1252High[byte - 0x80];
  return byte;
}

}  // namespace

std::string ToAnsi(std::u16string_view text) {
  std::string out;
  // Enough for the whole result, as each code point adds a single byte.
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    // Advances i past the units it reads; the loop has no step of its own. The narrowing casts
    // below are reached only for values under 0x10000, so they lose nothing.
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
  // The cast comes first because char may be signed: 0xE9 would otherwise widen to U+FFE9.
  for (const char byte : bytes) out += ToUtf16(static_cast<unsigned char>(byte));
  return out;
}

}  // namespace platform
