/*
 * Runs the same writes and reads through the emulation and through the system's profile functions,
 * and demands the same outcome from both. Each case is a table row that gives the starting bytes,
 * the writes and the sections to read afterwards. An outcome is a single text made of the file's
 * bytes and the pairs read, so one comparison covers both and a failure prints them whole. Under
 * wine, a row that gives a reason for departing is skipped when the outcomes differ.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/PrivateTempFolder.h"
#include "platform/ProfileFile.h"
#include "platform/ProfileFileEmulation.h"
#include "platform/Utf16.h"
#include "support/FileBytes.h"
#include "support/Wine.h"
// windows.h names the system's own WriteProfileString so.
#undef WriteProfileString

namespace fs = std::filesystem;

namespace {

struct TWrite {
  std::u16string Section, Key, Value;
};

// Rows fill the fields by position, so a new field belongs at the end, with a default. While
// WineDeparts is null, a difference fails under wine too.
struct TCase {
  const char* Name;
  std::optional<std::string> Before;  // none: no file
  std::vector<TWrite> Writes;
  std::vector<std::u16string> Sections;  // read after the writes
  const char* WineDeparts = nullptr;     // why wine's result may differ from ours
};

// Windows edits a profile file in place and keeps its other lines byte for byte (wine's own test
// suite holds that against Windows, with bytes before the first section, and marks wine as
// failing it); wine 8 writes the whole file anew from what it read.
constexpr const char* WineRewrites =
    "wine rewrites the file from what it read: blank lines dropped, every line end CRLF; Windows, and ours, keep "
    "the other lines as they are";

// The names become part of test names, so they must be unique and hold only letters, digits and
// underscores. Strings with null bytes need their length: the UTF-16 row has a two-byte mark and
// five code units, 12 bytes.
const TCase Cases[] = {
    {"NewFile",
     std::nullopt,
     {{u"Main", u"version", u"1.0"}, {u"Files", u"Datei_000001", u"j\u00f6rg \u20ac"}},
     {u"Main", u"Files"}},
    {"NewKeyInSectionOfOtherCase", "[MAIN]\r\nextra=x\r\n", {{u"main", u"Datum", u"heute"}}, {u"Main"}},
    {"ExistingKeyOfOtherCase",
     "[Main]\r\nVERSION=0.9\r\n",
     {{u"Main", u"version", u"1.0"}},
     {u"Main"},
     "wine keeps the key as the file spells it, ours writes the caller's spelling (the program always spells its keys "
     "alike); which Windows keeps is not settled without a Windows machine"},
    {"KeyWithBlanksAroundTheEquals", "[Main]\r\nversion = 0.9\r\n", {{u"Main", u"version", u"1.0"}}, {u"Main"}},
    {"NewSectionAfterALastLineWithoutLineEnd", "[A]\r\nk=v", {{u"B", u"k", u"w"}}, {u"A", u"B"}},
    {"KeyAppendedBeforeBlankLinesOfItsSection",
     "[A]\r\nk=v\r\n\r\n[B]\r\nx=y\r\n",
     {{u"A", u"n", u"m"}},
     {u"A"},
     WineRewrites},
    {"OtherLinesKept", "; comment\r\n[A]\r\nno pair\r\nk=v\r\n", {{u"A", u"k", u"w"}}, {u"A"}},
    {"LineFeedOnlyFile", "[A]\nk=v\n", {{u"A", u"n", u"m"}}, {u"A"}, WineRewrites},
    {"ReadsTrimmedPairs", "[Files]\r\n  b = 2 \r\na=1=x\r\n", {}, {u"Files", u"Missing"}},
    {"ValueWithBlanks",
     std::nullopt,
     {{u"S", u"k", u"  a b  "}},
     {u"S"},
     "wine drops the blanks a written value begins with, ours writes the value as given; both read back the same "
     "trimmed value; what Windows writes is not settled without a Windows machine"},
    {"Utf16File", std::string("\xFF\xFE[\0S\0]\0\r\0\n\0", 12), {{u"S", u"k", u"\u0141"}}, {u"S"}},
};

std::string Lines(const platform::ProfileLines& Pairs) {
  std::string Text;
  // The bar closes each pair, so order and blanks at the end of a value stay visible: b=2 and
  // a=1=x give "b=2|a=1=x|".
  for (const auto& [Key, Value] : Pairs) Text += platform::ToUtf8(Key) + "=" + platform::ToUtf8(Value) + "|";
  return Text;
}

// What a case leaves: the file's bytes, then the pairs of each section read.
std::string Outcome(const TCase& Case, const fs::path& File, bool System) {
  // Without starting bytes nothing is created, so File must not exist yet for the case to begin
  // with no file.
  if (Case.Before) filebytes::WriteFile(File, *Case.Before);
  std::string Result;
  for (const TWrite& Write : Case.Writes) {
    const bool Written = System ? platform::WriteProfileString(File, Write.Section, Write.Key, Write.Value)
                                : platform::EmulatedWriteProfileString(File, Write.Section, Write.Key, Write.Value);
    // A refusal is noted in the text instead of failing the test, so it counts as a difference
    // only if the other side did not refuse as well.
    if (!Written) Result += "(not written)";
  }
  Result += fs::exists(File) ? filebytes::ReadFile(File) : "(no file)";
  for (const std::u16string& Section : Case.Sections) {
    const platform::ProfileLines Pairs =
        System ? platform::ReadProfileSection(File, Section) : platform::EmulatedReadProfileSection(File, Section);
    // A section without pairs still leaves its heading, such as "[Missing] ", so the outcome shows
    // that it was read.
    Result += "\n[" + platform::ToUtf8(Section) + "] " + Lines(Pairs);
  }
  return Result;
}

class ProfileFileAgainstTheSystem : public ::testing::TestWithParam<TCase> {
 protected:
  // Made anew for each case, so no file of an earlier case is found.
  platform::PrivateTempFolder Folder;
};

TEST_P(ProfileFileAgainstTheSystem, TheEmulationDoesWhatTheSystemDoes) {
  const TCase& Case = GetParam();
  // Two file names keep the runs apart; with a shared one the second run would start from what the
  // first had written.
  const std::string Emulated = Outcome(Case, Folder.Path() / "emulated.ini", false);
  const std::string System = Outcome(Case, Folder.Path() / "system.ini", true);
  // Equal outcomes pass even in a row that gives a reason. On Windows itself the reason excuses
  // nothing, and a difference fails.
  if (Emulated != System && Case.WineDeparts != nullptr && RunsOnWine())
    GTEST_SKIP() << Case.WineDeparts << "\nours:\n" << Emulated << "\nwine's:\n" << System;
  EXPECT_EQ(Emulated, System);
}

// Names each test after its row, so a failure shows "NewFile" and not an index.
INSTANTIATE_TEST_SUITE_P(Cases, ProfileFileAgainstTheSystem, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<TCase>& Info) { return std::string(Info.param.Name); });

}  // namespace
