#include <gtest/gtest.h>

#include "platform/Utf16.h"

TEST(Utf16, RoundTripsEveryPlane) {
  const std::u16string text = u"A\u00e4\u20ac\U0001F600";
  EXPECT_EQ(platform::ToUtf8(text), "A\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80");
  EXPECT_EQ(platform::FromUtf8(platform::ToUtf8(text)), text);
}

TEST(Utf16, InvalidInputBecomesReplacementCharacter) {
  EXPECT_EQ(platform::FromUtf8("\xC0\xAF"), u"\uFFFD");      // overlong
  EXPECT_EQ(platform::FromUtf8("\xED\xA0\x80"), u"\uFFFD");  // encoded surrogate
  EXPECT_EQ(platform::FromUtf8("a\xE2\x82"), u"a\uFFFD");    // truncated
  EXPECT_EQ(platform::ToUtf8(std::u16string(1, u'\xD800')), "\xEF\xBF\xBD");
}

// A name must not silently become another: the validity check refuses what the lenient decoding
// replaces, and accepts a replacement character that was really there.
TEST(Utf16, ValidityCheckRefusesInvalidInput) {
  for (const char* Invalid :
       {"\xC0\xAF", "\xED\xA0\x80", "a\xE2\x82", "\xFF", "Gr\xFC\xDF!", "\xF4\x90\x80\x80", "\x80"}) {
    EXPECT_FALSE(platform::IsValidUtf8(Invalid)) << Invalid;
  }
  const char* Valid = "A\xC3\xA4\xEF\xBF\xBD\xF0\x9F\x98\x80";
  EXPECT_TRUE(platform::IsValidUtf8(Valid));
  EXPECT_EQ(platform::FromUtf8(Valid), u"A\u00e4\uFFFD\U0001F600");
  EXPECT_TRUE(platform::IsValidUtf8(""));
}
