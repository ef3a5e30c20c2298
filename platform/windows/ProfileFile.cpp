#include "platform/ProfileFile.h"

#include <windows.h>
// windows.h names the system's own WriteProfileString so; this file defines ours.
#undef WriteProfileString

#include "platform/FileSize.h"

namespace platform {
namespace {

const wchar_t* Wide(const std::u16string& Text) { return reinterpret_cast<const wchar_t*>(Text.c_str()); }

bool HasLineBreak(std::u16string_view Text) { return Text.find_first_of(u"\r\n") != std::u16string_view::npos; }

// A file larger than a profile file may be is neither read nor written; a missing one is fine.
bool IsTooLarge(const std::filesystem::path& FileName) {
  const std::int64_t Size = FileSize(FileName);
  return Size > 0 && static_cast<std::uintmax_t>(Size) > MaxProfileFileSize;
}

std::u16string_view TrimBlanks(std::u16string_view Text) {
  while (!Text.empty() && (Text.front() == u' ' || Text.front() == u'\t')) Text.remove_prefix(1);
  while (!Text.empty() && (Text.back() == u' ' || Text.back() == u'\t')) Text.remove_suffix(1);
  return Text;
}

// The section's lines as the system gives them: each ended by a zero, the last by two.
std::u16string SectionText(const std::filesystem::path& FileName, const std::u16string& Section) {
  std::u16string Buffer(4096, u'\0');
  for (;;) {
    const DWORD Length = GetPrivateProfileSectionW(Wide(Section), reinterpret_cast<wchar_t*>(Buffer.data()),
                                                   static_cast<DWORD>(Buffer.size()), FileName.c_str());
    // Length is the buffer's size less two when the section did not fit.
    if (Length + 2 < Buffer.size() || Buffer.size() >= MaxProfileFileSize) return Buffer.substr(0, Length);
    Buffer.assign(Buffer.size() * 2, u'\0');
  }
}

}  // namespace

bool WriteProfileString(const std::filesystem::path& FileName, std::u16string_view Section, std::u16string_view Key,
                        std::u16string_view Value) {
  if (HasLineBreak(Section) || HasLineBreak(Key) || HasLineBreak(Value) || IsTooLarge(FileName)) return false;
  const std::u16string SectionName(Section), KeyName(Key), ValueText(Value);
  return WritePrivateProfileStringW(Wide(SectionName), Wide(KeyName), Wide(ValueText), FileName.c_str()) != 0;
}

ProfileLines ReadProfileSection(const std::filesystem::path& FileName, std::u16string_view Section) {
  ProfileLines Result;
  if (IsTooLarge(FileName)) return Result;
  const std::u16string Text = SectionText(FileName, std::u16string(Section));
  for (std::size_t Start = 0; Start < Text.size();) {
    std::size_t End = Text.find(u'\0', Start);
    if (End == std::u16string::npos) End = Text.size();
    const std::u16string_view Line(Text.data() + Start, End - Start);
    const std::size_t Equals = Line.find(u'=');
    if (Equals != std::u16string_view::npos)
      Result.emplace_back(TrimBlanks(Line.substr(0, Equals)), TrimBlanks(Line.substr(Equals + 1)));
    Start = End + 1;
  }
  return Result;
}

}  // namespace platform
