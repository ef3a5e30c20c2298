/*
 * Builds the German text of a file error from a format, the file's full path and the text of an
 * error code. The two raising functions wrap that text in an EFileIoError, which also carries
 * name, code and direction.
 */
#include "cipher/stream/FileErrorMessage.h"

#include <filesystem>

#include "cipher/stream/StreamConsts.h"
#include "cipher/stream/StreamError.h"
#include "platform/FileHandle.h"
#include "platform/Utf16.h"

namespace {

// The overload with an error code yields an empty path on failure; the name as given then stands
// in, so reporting an error does not raise another.
std::string FullPathText(const std::u16string& FileName) {
  std::error_code Ignored;
  const std::filesystem::path Path = platform::ToPath(FileName);
  const std::filesystem::path Full = std::filesystem::absolute(Path, Ignored);
  return platform::ToUtf8(platform::FromPath(Full.empty() ? Path : Full));
}

}  // namespace

std::string FileErrorMessage(const char* Format, const std::u16string& FileName, int Code) {
  std::string Text = Format;
  std::size_t From = 0;
  for (const std::string& Value : {FullPathText(FileName), platform::FileErrorText(Code)}) {
    const auto At = Text.find("%s", From);
    if (At == std::string::npos) break;
    Text.replace(At, 2, Value);
    // The search resumes behind the inserted text, so a "%s" within a file name is not taken for
    // the second placeholder.
    From = At + Value.size();
  }
  return Text;
}

void RaiseReadError(const std::u16string& FileName, int Code) {
  throw EFileIoError(FileErrorMessage(SReadError, FileName, Code), FileName, Code, false);
}

void RaiseWriteError(const std::u16string& FileName, int Code) {
  throw EFileIoError(FileErrorMessage(SWriteError, FileName, Code), FileName, Code, true);
}
