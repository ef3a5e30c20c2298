#include "ui/OutputName.h"

#include "lib/FileNameText.h"
#include "lib/TextCase.h"

namespace {

// The file-name part without its extension.
std::u16string BaseName(std::u16string_view FileName) {
  const std::u16string Name = ExtractFileName(FileName);
  return Name.substr(0, Name.size() - ExtractFileExt(FileName).size());
}

// Joined by append: GCC 12 misreads an operator+ join here as overlapping copies.
std::u16string SuffixPart(std::u16string_view Suffix) { return std::u16string(u"-").append(Suffix); }

}  // namespace

std::u16string ProposeOutputName(std::u16string_view InputFileName, std::u16string_view Suffix) {
  return IncludeTrailingPathDelimiter(ExtractFileDir(InputFileName))
      .append(BaseName(InputFileName))
      .append(SuffixPart(Suffix))
      .append(ExtractFileExt(InputFileName));
}

bool IsProposedOutputName(std::u16string_view FileName, std::u16string_view Suffix) {
  const std::u16string Base = UpperCaseText(BaseName(FileName));
  const std::u16string Ending = UpperCaseText(SuffixPart(Suffix));
  return Base.size() >= Ending.size() && Base.compare(Base.size() - Ending.size(), Ending.size(), Ending) == 0;
}
