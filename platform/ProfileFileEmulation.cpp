/*
 * Edits and reads profile text as a list of lines, so that the lines a change does not touch keep
 * their text and order. ReadBytes loads the file, Decode splits it into lines with their own
 * endings, and FindSection and FindKey return indexes into that list. A write goes on through
 * SetValue, Encode and WriteWholeFile; a read collects the pairs in the section's range and
 * changes nothing.
 */
#include "platform/ProfileFileEmulation.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

#include "platform/AnsiCodePage.h"
#include "platform/FileSize.h"
#include "platform/ReplacementFile.h"

namespace platform {
namespace {

enum class ProfileEncoding { Ansi, Utf16Le };

struct ProfileLine {
  std::u16string Text;
  std::u16string Ending;  // "\r\n", "\n", or empty for a last line without one
};

struct ProfileText {
  ProfileEncoding Encoding = ProfileEncoding::Ansi;
  std::vector<ProfileLine> Lines;
};

// Indexes into ProfileText::Lines. End is at least Header + 1, so Lines[End - 1] exists even for a
// section without keys.
struct SectionRange {
  std::size_t Header;
  std::size_t End;  // one past the section's last non-blank line
};

bool IsBlank(char16_t C) { return C == u' ' || C == u'\t'; }

std::u16string_view TrimBlanks(std::u16string_view Text) {
  while (!Text.empty() && IsBlank(Text.front())) Text.remove_prefix(1);
  while (!Text.empty() && IsBlank(Text.back())) Text.remove_suffix(1);
  return Text;
}

// Case folding for name comparisons: ASCII and the Latin-1 letters.
char16_t FoldCase(char16_t C) {
  if (C >= u'a' && C <= u'z') return static_cast<char16_t>(C - 0x20);
  // 0xE9 (e acute) becomes 0xC9. 0xF7 is the division sign, no letter: folding it would make it
  // equal to the multiplication sign 0xD7.
  if (C >= 0xE0 && C <= 0xFE && C != 0xF7) return static_cast<char16_t>(C - 0x20);
  return C;
}

bool SameName(std::u16string_view First, std::u16string_view Second) {
  if (First.size() != Second.size()) return false;
  for (std::size_t I = 0; I < First.size(); ++I) {
    if (FoldCase(First[I]) != FoldCase(Second[I])) return false;
  }
  return true;
}

// The trimmed name when Line is a section header, else nullopt. Text after the first ']' is
// ignored: " [ Main ] x" gives "Main". "[Main" is no header, while "[]" is one with an empty name.
// The view points into the caller's text.
std::optional<std::u16string_view> SectionName(std::u16string_view Line) {
  Line = TrimBlanks(Line);
  if (Line.empty() || Line.front() != u'[') return std::nullopt;
  const std::size_t Close = Line.find(u']');
  if (Close == std::u16string_view::npos) return std::nullopt;
  return TrimBlanks(Line.substr(1, Close - 1));
}

// Splits at the first '=', so "a = b=c" gives "a" and "b=c". A header that holds the sign, such as
// "[a=b]", is no pair.
std::optional<std::pair<std::u16string_view, std::u16string_view>> KeyValue(std::u16string_view Line) {
  const std::size_t Equals = Line.find(u'=');
  if (Equals == std::u16string_view::npos || SectionName(Line)) return std::nullopt;
  return std::pair{TrimBlanks(Line.substr(0, Equals)), TrimBlanks(Line.substr(Equals + 1))};
}

// The first header with a matching name wins; a later section of the same name is not looked at.
std::optional<SectionRange> FindSection(const ProfileText& Profile, std::u16string_view Section) {
  const auto& Lines = Profile.Lines;
  for (std::size_t Header = 0; Header < Lines.size(); ++Header) {
    const auto Name = SectionName(Lines[Header].Text);
    if (!Name || !SameName(*Name, Section)) continue;
    SectionRange Range{Header, Header + 1};
    for (std::size_t I = Header + 1; I < Lines.size() && !SectionName(Lines[I].Text); ++I) {
      // Moves End only past lines with content. With the header at 0, "a=1" at 1, a blank line at
      // 2 and the next header at 3, End is 2, so a new key goes before the blank line and the gap
      // between sections stays.
      if (!TrimBlanks(Lines[I].Text).empty()) Range.End = I + 1;
    }
    return Range;
  }
  return std::nullopt;
}

std::optional<std::size_t> FindKey(const ProfileText& Profile, const SectionRange& Range, std::u16string_view Key) {
  for (std::size_t I = Range.Header + 1; I < Range.End; ++I) {
    const auto Pair = KeyValue(Profile.Lines[I].Text);
    if (Pair && SameName(Pair->first, Key)) return I;
  }
  return std::nullopt;
}

std::u16string DecodeUtf16Le(std::string_view Bytes) {
  std::u16string Text;
  Text.reserve(Bytes.size() / 2);
  // Stops before an odd last byte, which has no partner to form a unit with.
  for (std::size_t I = 0; I + 1 < Bytes.size(); I += 2) {
    // Low byte first: 0x41 0x00 gives 'A'. The casts to unsigned char keep a byte of 0x80 or more
    // from being sign-extended into the upper bits.
    Text.push_back(
        static_cast<char16_t>(static_cast<unsigned char>(Bytes[I]) | static_cast<unsigned char>(Bytes[I + 1]) << 8));
  }
  return Text;
}

std::string EncodeUtf16Le(std::u16string_view Text) {
  std::string Bytes;
  Bytes.reserve(Text.size() * 2);
  for (char16_t C : Text) {
    Bytes.push_back(static_cast<char>(C & 0xFF));
    Bytes.push_back(static_cast<char>(C >> 8));
  }
  return Bytes;
}

// The byte order mark tells the two encodings apart: Decode strips it, and Encode puts it back.
constexpr std::string_view Utf16LeMark = "\xFF\xFE";

ProfileText Decode(std::string_view Bytes) {
  ProfileText Profile;
  std::u16string Text;
  if (Bytes.starts_with(Utf16LeMark)) {
    Profile.Encoding = ProfileEncoding::Utf16Le;
    Text = DecodeUtf16Le(Bytes.substr(Utf16LeMark.size()));
  } else {
    Text = FromAnsi(Bytes);
  }
  std::u16string_view Rest = Text;
  // "a\r\nb" gives "a" with ending "\r\n" and "b" with none. Text that ends in a line feed leaves
  // Rest empty, so no extra empty line is added.
  while (!Rest.empty()) {
    const std::size_t Feed = Rest.find(u'\n');
    std::u16string_view Line = Rest.substr(0, Feed);
    Rest = Feed == std::u16string_view::npos ? std::u16string_view{} : Rest.substr(Feed + 1);
    std::u16string Ending;
    if (Feed != std::u16string_view::npos) {
      // A carriage return belongs to the ending only directly before the line feed; elsewhere it
      // stays in the text.
      const bool Cr = Line.ends_with(u'\r');
      if (Cr) Line.remove_suffix(1);
      Ending = Cr ? u"\r\n" : u"\n";
    }
    Profile.Lines.push_back({std::u16string(Line), std::move(Ending)});
  }
  return Profile;
}

std::string Encode(const ProfileText& Profile) {
  std::u16string Text;
  for (const ProfileLine& Line : Profile.Lines) Text += Line.Text + Line.Ending;
  if (Profile.Encoding == ProfileEncoding::Utf16Le) {
    return std::string(Utf16LeMark) + EncodeUtf16Le(Text);
  }
  return ToAnsi(Text);
}

// The file's bytes; empty when it does not exist; nullopt when it cannot be read.
std::optional<std::string> ReadBytes(const std::filesystem::path& FileName) {
  std::error_code Error;
  if (!std::filesystem::exists(FileName, Error)) return std::string{};
  const std::int64_t Size = FileSize(FileName);
  // Checked before the content is loaded; a file of exactly the maximum size is still read.
  if (Size < 0 || static_cast<std::uintmax_t>(Size) > MaxProfileFileSize) return std::nullopt;
  std::ifstream In(FileName, std::ios::binary);
  if (!In) return std::nullopt;
  std::string Bytes((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
  if (In.bad()) return std::nullopt;
  return Bytes;
}

// Writes the file anew beside it; the new content takes the old one's place (a link's: its
// target's) only when complete.
bool WriteWholeFile(const std::filesystem::path& FileName, std::string_view Bytes) {
  ReplacementFile File;
  const auto Size = static_cast<std::int64_t>(Bytes.size());
  // Each step runs only if the one before succeeded. After a failed Open or Write there is no
  // Commit, and the destructor of File discards the content.
  return File.Open(FileName) == 0 && File.Write(Bytes.data(), Size).Error == 0 && File.Commit() == 0;
}

bool HasLineBreak(std::u16string_view Text) { return Text.find_first_of(u"\r\n") != std::u16string_view::npos; }

void SetValue(ProfileText& Profile, std::u16string_view Section, std::u16string_view Key, std::u16string_view Value) {
  ProfileLine NewLine{std::u16string(Key) + u'=' + std::u16string(Value), u"\r\n"};
  auto& Lines = Profile.Lines;
  auto Range = FindSection(Profile, Section);
  if (!Range) {
    // Without this the header would join an unfinished last line: "a=1" and "[New]" would become
    // "a=1[New]".
    if (!Lines.empty() && Lines.back().Ending.empty()) Lines.back().Ending = u"\r\n";
    Lines.push_back({u'[' + std::u16string(Section) + u']', u"\r\n"});
    // The new header is the last line, so End equals the line count and the key is appended after
    // it.
    Range = SectionRange{Lines.size() - 1, Lines.size()};
  }
  if (const auto Existing = FindKey(Profile, *Range, Key)) {
    // Only the text is replaced, so the line keeps its own ending; the key takes the caller's
    // spelling.
    Lines[*Existing].Text = std::move(NewLine.Text);
    return;
  }
  // A section's last line may lack its line end (end of file).
  if (Lines[Range->End - 1].Ending.empty()) Lines[Range->End - 1].Ending = u"\r\n";
  Lines.insert(Lines.begin() + static_cast<std::ptrdiff_t>(Range->End), std::move(NewLine));
}

}  // namespace

bool EmulatedWriteProfileString(const std::filesystem::path& FileName, std::u16string_view Section,
                                std::u16string_view Key, std::u16string_view Value) {
  if (HasLineBreak(Section) || HasLineBreak(Key) || HasLineBreak(Value)) return false;
  const std::optional<std::string> Old = ReadBytes(FileName);
  // Stops here for a file that cannot be read, which would otherwise be replaced by one holding
  // just this key. A missing file arrives as empty bytes and goes on.
  if (!Old) return false;
  ProfileText Profile = Decode(*Old);
  SetValue(Profile, Section, Key, Value);
  const std::string New = Encode(Profile);
  return WriteWholeFile(FileName, New);
}

ProfileLines EmulatedReadProfileSection(const std::filesystem::path& FileName, std::u16string_view Section) {
  ProfileLines Result;
  const std::optional<std::string> Bytes = ReadBytes(FileName);
  if (!Bytes) return Result;
  const ProfileText Profile = Decode(*Bytes);
  const auto Range = FindSection(Profile, Section);
  if (!Range) return Result;
  // Lines without '=' are skipped. A key that occurs twice is returned twice, although FindKey,
  // and so a write, takes the first.
  for (std::size_t I = Range->Header + 1; I < Range->End; ++I) {
    if (const auto Pair = KeyValue(Profile.Lines[I].Text)) {
      Result.emplace_back(std::u16string(Pair->first), std::u16string(Pair->second));
    }
  }
  return Result;
}

}  // namespace platform
