/*
 * Cuts and joins file names purely as text, without asking the file system. Folder, name and
 * extension are found from the last character that ends a part; archive entry names have their own
 * delimiter set, independent of the platform.
 */
#include "lib/FileNameText.h"

namespace {

constexpr std::u16string_view::size_type npos = std::u16string_view::npos;

bool IsBlank(char16_t Char) { return Char <= u' '; }

bool EndsPart(char16_t Char) { return platform::NamePartEnds.find(Char) != npos; }

bool IsFolderDelimiter(char16_t Char) { return platform::FolderDelimiters.find(Char) != npos; }

std::size_t LastPartEnd(std::u16string_view FileName) { return FileName.find_last_of(platform::NamePartEnds); }

// Position of the extension's dot: the last dot with no delimiter after it; npos when none.
std::size_t ExtensionStart(std::u16string_view FileName) {
  const std::size_t Dot = FileName.rfind(u'.');
  const std::size_t End = LastPartEnd(FileName);
  // A dot inside a folder name does not count: "a.b/c" has its dot at 1 and its delimiter at 3, so
  // there is no extension. In ".profile" the whole name is the extension.
  return Dot != npos && (End == npos || Dot > End) ? Dot : npos;
}

}  // namespace

std::u16string TrimText(std::u16string_view Text) {
  std::size_t First = 0;
  std::size_t Last = Text.size();
  while (First < Last && IsBlank(Text[First])) ++First;
  while (Last > First && IsBlank(Text[Last - 1])) --Last;
  return std::u16string(Text.substr(First, Last - First));
}

std::u16string ExtractFileDir(std::u16string_view FileName) {
  const std::size_t Delim = LastPartEnd(FileName);
  if (Delim == npos) return {};
  // Testing for 0 first also keeps the index Delim - 1 valid. "a//b" gives "a//", since another
  // delimiter precedes the last one.
  const bool KeepDelim = Delim == 0 || !IsFolderDelimiter(FileName[Delim]) || EndsPart(FileName[Delim - 1]);
  return std::u16string(FileName.substr(0, KeepDelim ? Delim + 1 : Delim));
}

std::u16string ExtractFileName(std::u16string_view FileName) {
  const std::size_t Delim = LastPartEnd(FileName);
  return std::u16string(Delim == npos ? FileName : FileName.substr(Delim + 1));
}

std::u16string ExtractFileExt(std::u16string_view FileName) {
  const std::size_t Dot = ExtensionStart(FileName);
  return Dot == npos ? std::u16string{} : std::u16string(FileName.substr(Dot));
}

std::u16string ChangeFileExt(std::u16string_view FileName, std::u16string_view Extension) {
  // Without an extension the count is npos, which takes the whole text: "a.b/c" with ".crypt"
  // becomes "a.b/c.crypt".
  std::u16string Result(FileName.substr(0, ExtensionStart(FileName)));
  return Result.append(Extension);
}

std::u16string IncludeTrailingPathDelimiter(std::u16string_view Path) {
  std::u16string Result(Path);
  // The empty test guards back(); an empty path becomes the delimiter alone.
  if (Result.empty() || !IsFolderDelimiter(Result.back())) Result.push_back(PathDelim);
  return Result;
}

std::u16string ExtractEntryFileName(std::u16string_view EntryName) {
  // A name ending in a delimiter, such as "dir/", gives an empty result.
  const std::size_t Delim = EntryName.find_last_of(u"/\\");
  return std::u16string(Delim == npos ? EntryName : EntryName.substr(Delim + 1));
}
