// The file-name helpers on arbitrary text: each part is a piece of the name it came from, and
// the parts fit together again.
//
// Input: UTF-16LE text.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "lib/FileNameText.h"

namespace {

using fuzzsupport::Require;

constexpr std::u16string_view CryptExt = u".crypt";

// Control characters count as blank along with the space, so tabs and line breaks must be trimmed
// too.
bool IsBlank(char16_t C) { return C <= u' '; }

// Text made up of blanks alone trims to nothing. The empty string is found in any text, and the
// second check lets it through before front and back are called on it.
void CheckTrim(std::u16string_view Text) {
  const std::u16string Trimmed = TrimText(Text);
  Require(Text.find(Trimmed) != std::u16string_view::npos, "trimming keeps a piece of the text");
  Require(Trimmed.empty() || (!IsBlank(Trimmed.front()) && !IsBlank(Trimmed.back())), "nothing blank at the ends");
  Require(TrimText(Trimmed) == Trimmed, "trimming twice changes nothing");
}

void CheckParts(std::u16string_view Name) {
  const std::u16string Dir = ExtractFileDir(Name);
  const std::u16string File = ExtractFileName(Name);
  const std::u16string Ext = ExtractFileExt(Name);
  Require(File.find(PathDelim) == std::u16string::npos && Name.ends_with(File), "the file name is the last part");
  Require(Name.starts_with(Dir), "the folder is the front");
  // Equal lengths mean that no delimiter was cut off, as File is already known to be the end of
  // Name.
  if (File.size() == Name.size()) {
    Require(Dir.empty(), "a name without delimiter has no folder");
  } else {
    const std::size_t Delim = Name.size() - File.size() - 1;
    Require(Name[Delim] == PathDelim, "the file name follows a delimiter");
    // With '/' as the delimiter, "/a/b.txt" has 8 characters and its file name 5, so Delim is 2
    // and the folder "/a" has length 2. For "/b" Delim is 0 and the folder is the root "/", one
    // longer than Delim. The last case allows the same where two delimiters stand together.
    Require(Dir.size() == Delim || (Dir.size() == Delim + 1 && (Delim == 0 || Name[Delim - 1] == PathDelim)),
            "the folder ends before the delimiter unless it is a root");
  }
  // For "a.tar.gz" this accepts ".gz" but not ".tar.gz", since a second dot may not follow the
  // first.
  Require(File.ends_with(Ext) && (Ext.empty() || (Ext.front() == u'.' && Ext.find(u'.', 1) == std::u16string::npos)),
          "the extension is the file name's last dotted part");
}

void CheckBuilders(std::u16string_view Name) {
  const std::u16string Ext = ExtractFileExt(Name);
  const std::u16string Changed = ChangeFileExt(Name, CryptExt);
  // "a.txt" has an extension of 4 characters, so 1 is kept and the result is "a.crypt". A name
  // without an extension is kept whole and gets the new one appended.
  Require(Changed == std::u16string(Name.substr(0, Name.size() - Ext.size())) + std::u16string(CryptExt),
          "a changed extension replaces the old one");
  Require(ExtractFileExt(Changed) == CryptExt && ExtractFileDir(Changed) == ExtractFileDir(Name),
          "a changed extension is found again in the same folder");

  const std::u16string Folder = IncludeTrailingPathDelimiter(Name);
  Require(Folder.starts_with(Name) && Folder.size() <= Name.size() + 1 && Folder.ends_with(PathDelim),
          "a trailing delimiter is added once");
  // The length check above would still let a second delimiter through on a name that already ends
  // with one; repeating the call rules that out.
  Require(IncludeTrailingPathDelimiter(Folder) == Folder, "a trailing delimiter is not doubled");

  // Stored entry names may use either delimiter whatever the platform's own is, so the result must
  // hold neither.
  const std::u16string Entry = ExtractEntryFileName(Name);
  Require(Entry.find_first_of(u"/\\") == std::u16string::npos && Name.ends_with(Entry),
          "an entry's file name is its last part by either delimiter");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::u16string Text = fuzzsupport::Utf16LeText(std::string_view(reinterpret_cast<const char*>(Data), Size));
  CheckTrim(Text);
  CheckParts(Text);
  CheckBuilders(Text);
  return 0;
}
