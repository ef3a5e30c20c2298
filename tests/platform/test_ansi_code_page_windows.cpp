#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/AnsiCodePage.h"
#include "support/Wine.h"

namespace {

std::string SystemAnsi(std::u16string_view Text) {
  std::string Bytes(Text.size() * 2 + 1, '\0');
  const int Length =
      WideCharToMultiByte(1252, 0, reinterpret_cast<const wchar_t*>(Text.data()), static_cast<int>(Text.size()),
                          Bytes.data(), static_cast<int>(Bytes.size()), nullptr, nullptr);
  Bytes.resize(static_cast<std::size_t>(Length > 0 ? Length : 0));
  return Bytes;
}

std::string Entry(unsigned Unit, const std::string& Ours, const std::string& System) {
  char Text[64];
  std::snprintf(Text, sizeof Text, "U+%04X ours %02X system %02X\n", Unit, Ours.empty() ? 0u : Ours[0] & 0xFFu,
                System.empty() ? 0u : System[0] & 0xFFu);
  return Text;
}

// The system's conversion is Microsoft's published best-fit table (WindowsBestFit/bestfit1252.txt,
// which wine's code page tables are made from too): every character of the code page to its
// byte, 442 others to a look-alike byte, the rest to '?'. Ours must agree on every unit.
TEST(AnsiCodePageAgainstTheSystem, OursIsTheSystemsConversion) {
  std::string Faults;
  for (unsigned Unit = 0; Unit <= 0xFFFF; ++Unit) {
    const std::u16string Text(1, static_cast<char16_t>(Unit));
    const std::string Ours = platform::ToAnsi(Text);
    const std::string System = SystemAnsi(Text);
    if (Ours != System) Faults += Entry(Unit, Ours, System);
  }
  EXPECT_EQ(Faults, "");
}

// A lone half of a pair is one '?' everywhere. A whole pair is one character, and one '?' in ours
// as in Windows, which converts by code point; wine 8 gives a '?' for each half (not checked on a
// Windows machine here).
TEST(AnsiCodePageAgainstTheSystem, SurrogatesAsTheSystemConvertsThem) {
  for (const std::u16string& Text :
       {std::u16string(u"a") + char16_t(0xD800) + u"b", std::u16string(1, char16_t(0xDC00))})
    EXPECT_EQ(platform::ToAnsi(Text), SystemAnsi(Text));
  const std::u16string Pair = u"a\U0001F600b";
  EXPECT_EQ(platform::ToAnsi(Pair), "a?b");
  EXPECT_EQ(SystemAnsi(Pair), RunsOnWine() ? "a??b" : "a?b");
}

}  // namespace
