#include "ui/OutputName.h"

#include "lib/FileNameText.h"

std::u16string ProposeOutputName(std::u16string_view InputFileName, std::u16string_view Suffix) {
  const std::u16string Dir = IncludeTrailingPathDelimiter(ExtractFileDir(InputFileName));
  const std::u16string Name = ExtractFileName(InputFileName);
  const std::u16string Ext = ExtractFileExt(InputFileName);
  const std::u16string_view Base = std::u16string_view(Name).substr(0, Name.size() - Ext.size());
  std::u16string Result = Dir;
  Result.append(Base).append(u"-").append(Suffix).append(Ext);
  return Result;
}
