/*
 * Pins the conversion between UTF-16 and the single-byte ANSI code page with fixed tables: exact
 * characters first, then look-alikes and the '?' fallback. The last test goes the other way, from
 * all 256 byte values to text and back.
 */
#include <gtest/gtest.h>

#include "platform/AnsiCodePage.h"

namespace {

TEST(AnsiCodePage, MapsCodePageCharactersToTheirByte) {
  // The last case starts with U+0000 and is built by length, since a plain literal would end
  // there; the conversion has to go by length as well.
  struct Case {
    std::u16string text;
    std::string bytes;
  } const cases[] = {
      {u"Passwort 123!", "Passwort 123!"},
      {u"\u00E4\u00F6\u00FC\u00C4\u00D6\u00DC\u00DF", "\xE4\xF6\xFC\xC4\xD6\xDC\xDF"},
      {u"\u20AC", "\x80"},
      {u"\u201A\u0192\u2026\u2030\u0160\u0152\u017D", "\x82\x83\x85\x89\x8A\x8C\x8E"},
      {u"\u2018\u2019\u201C\u201D\u2013\u2014\u2122\u0178", "\x91\x92\x93\x94\x96\x97\x99\x9F"},
      {u"\u0081\u008D\u008F\u0090\u009D", "\x81\x8D\x8F\x90\x9D"},
      {u"\u00A0\u00FF", "\xA0\xFF"},
      {std::u16string(1, u'\0') + u"x", std::string(1, '\0') + "x"},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::ToAnsi(c.text), c.bytes);
}

TEST(AnsiCodePage, BestFitAndDefaultCharacter) {
  // Look-alikes need not be letters: infinity, U+221E, becomes '8', and Greek beta becomes 0xDF,
  // the byte of sharp s.
  struct Case {
    std::u16string text;
    std::string bytes;
  } const cases[] = {
      {u"\u0100\u0107\u010D\u0141\u0142\u0159\u017C", "AccLlrz"},
      {u"\u0110\u0127\u0131\u0167\u01CD\u01DC", "\xD0hitAu"},
      {u"\u03B1\u03B2\u03A9\u221E\u2264\u2212\u00B5", "a\xDFO8=-\xB5"},
      {u"\u2002\u3000\u2082\u2074\u250C\u2551\u300A", "  24+\xA6\xAB"},
      {u"\uFF21\uFF42\uFF10", "Ab0"},
      {u"\u0080\u0149\u0410\u4E2D", "????"},  // C1 control without a byte, n with apostrophe, Cyrillic, CJK
      {u"a\U0001F600b", "a?b"},               // a surrogate pair is one character
      {std::u16string(u"a") + char16_t(0xD800) + u"b" + char16_t(0xDC00), "a?b?"},  // lone halves
      {u"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::ToAnsi(c.text), c.bytes);
}

TEST(AnsiCodePage, EveryByteReadsBackToTheCharacterItCameFrom) {
  std::string all;
  // The counter is an int because an 8-bit one could never reach 256 and end the loop.
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const std::u16string text = platform::FromAnsi(all);
  // One unit per byte, which also keeps the indexing below in range.
  ASSERT_EQ(text.size(), 256u);
  EXPECT_EQ(text[0x41], u'A');
  EXPECT_EQ(text[0x80], u'\u20AC');
  EXPECT_EQ(text[0x9F], u'\u0178');
  EXPECT_EQ(text[0x81], u'\u0081');
  EXPECT_EQ(text[0xE4], u'\u00E4');
  EXPECT_EQ(platform::ToAnsi(text), all);
}

}  // namespace
