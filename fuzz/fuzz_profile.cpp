// Profile files of arbitrary content: reading never fails, and setting a key of the manifest
// shows the value when read back while the other section stays as it was. A value with a line
// break is refused and leaves the file untouched.
//
// Input: one byte that picks the section and the key, one byte n, a value of n bytes
// (Windows-1252), then the file.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "platform/AnsiCodePage.h"
#include "platform/ProfileFile.h"

namespace {

using fuzzsupport::Require;

// Both spellings of each name: names compare without regard to letter case.
constexpr std::array<std::u16string_view, 4> Sections{u"Main", u"Files", u"main", u"FILES"};
constexpr std::array<std::u16string_view, 4> Keys{u"version", u"Datum", u"Datei_000001", u"DATEI_000001"};

bool IsAsciiLetter(char16_t C) { return (C >= u'a' && C <= u'z') || (C >= u'A' && C <= u'Z'); }

bool SameAsciiName(std::u16string_view First, std::u16string_view Second) {
  if (First.size() != Second.size()) return false;
  for (std::size_t I = 0; I < First.size(); ++I) {
    const char16_t A = First[I], B = Second[I];
    if (A != B && !(IsAsciiLetter(A) && IsAsciiLetter(B) && (A ^ B) == 0x20)) return false;
  }
  return true;
}

std::u16string TrimmedBlanks(std::u16string_view Text) {
  const std::size_t First = Text.find_first_not_of(u" \t");
  if (First == std::u16string_view::npos) return {};
  return std::u16string(Text.substr(First, Text.find_last_not_of(u" \t") - First + 1));
}

void RequireValue(const platform::ProfileLines& Lines, std::u16string_view Key, std::u16string_view Value) {
  for (const auto& [Name, Stored] : Lines) {
    if (!SameAsciiName(Name, Key)) continue;
    Require(Stored == TrimmedBlanks(Value), "the key reads back with the value written");
    return;
  }
  Require(false, "the key written is found in its section");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  if (Size < 2 || Size < 2 + Data[1]) return 0;
  const std::u16string_view Section = Sections[Data[0] % Sections.size()];
  const std::u16string_view Key = Keys[Data[0] / Sections.size() % Keys.size()];
  const std::u16string_view Other = SameAsciiName(Section, u"Main") ? u"Files" : u"Main";
  const std::u16string Value = platform::FromAnsi(std::string_view(reinterpret_cast<const char*>(Data + 2), Data[1]));
  const std::string_view Content(reinterpret_cast<const char*>(Data + 2 + Data[1]), Size - 2 - Data[1]);

  const auto File = fuzzsupport::WorkFolder() / "profile.ini";
  fuzzsupport::WriteWholeFile(File, Content);
  const platform::ProfileLines OtherBefore = platform::ReadProfileSection(File, Other);

  const bool Written = platform::WriteProfileString(File, Section, Key, Value);
  if (Value.find_first_of(u"\r\n") != std::u16string::npos) {
    Require(!Written, "a value with a line break is refused");
    Require(fuzzsupport::ReadWholeFile(File) == Content, "a refused value leaves the file untouched");
    return 0;
  }
  Require(Written, "the value is written");
  RequireValue(platform::ReadProfileSection(File, Section), Key, Value);
  Require(platform::ReadProfileSection(File, Other) == OtherBefore, "the other section is kept");
  return 0;
}
