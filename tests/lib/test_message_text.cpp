/*
 * Checks two text helpers on their edge cases: filling "%s" placeholders and mapping letters to
 * upper case.
 */
#include <gtest/gtest.h>

#include "lib/CryptoConsts.h"
#include "lib/MessageFormat.h"
#include "lib/TextCase.h"

namespace {

TEST(FormatMessage, FillsPlaceholdersInOrderAndKeepsNamesVerbatim) {
  EXPECT_EQ(
      FormatMessage(SFileEncrypted, {u" a.txt ", u"b%s.txt"}),
      u"Datei  a.txt  ist erfolgreich verschlüsselt!\r\n\r\nVerschlüsselte-Datei b%s.txt ist erfolgreich erstellt!");
  // A placeholder without an argument stays as it is, and a surplus argument is dropped.
  EXPECT_EQ(FormatMessage(u"%s und %s", {u"x"}), u"x und %s");
  EXPECT_EQ(FormatMessage(u"ohne", {u"x"}), u"ohne");
  // Inserted text is not scanned again, so the second argument's own "%s" survives.
  EXPECT_EQ(FormatMessage(u"%s%s", {u"", u"%s"}), u"%s");
}

TEST(UpperCaseText, MapsLettersBeyondAsciiOneToOne) {
  EXPECT_EQ(UpperCaseText(u"abc xyz 09!~"), u"ABC XYZ 09!~");
  EXPECT_EQ(UpperCaseText(u"äöü éÿ"), u"ÄÖÜ ÉŸ");
  EXPECT_EQ(UpperCaseText(u"ß"), u"ß");  // no one-to-one upper case
  EXPECT_EQ(UpperCaseText(u"ωж"), u"ΩЖ");
  EXPECT_EQ(UpperCaseText(u"\U00010428"), u"\U00010400");  // a pair of surrogates
  // A lone high surrogate passes unchanged and must not swallow the letter after it.
  const std::u16string Unpaired(1, u'\xD800');
  EXPECT_EQ(UpperCaseText(Unpaired + u"a"), Unpaired + u"A");
}

}  // namespace
