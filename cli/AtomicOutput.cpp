#include "cli/AtomicOutput.h"

#include <string>

#include "cli/CliErrors.h"
#include "platform/Utf16.h"

namespace {

[[noreturn]] void ThrowFileError(const std::string& What, const std::filesystem::path& Name, int Error) {
  throw std::runtime_error(What + " '" + platform::Utf8FromPath(Name) + "': " + platform::FileErrorText(Error));
}

void OpenContent(platform::ReplacementFile& File, const std::filesystem::path& OutputName) {
  // A link at the output's name is replaced, not the file it points to.
  if (const int Error = File.Open(OutputName, platform::TargetLink::Replace)) {
    if (platform::IsInUseError(Error))
      throw TRefusal("output file '" + platform::Utf8FromPath(OutputName) + "' is in use by another operation");
    ThrowFileError("cannot create a temporary file in", platform::FolderOf(OutputName), Error);
  }
}

}  // namespace

TAtomicOutput::TAtomicOutput(const std::filesystem::path& OutputName) : FOutputName(OutputName) {
  OpenContent(FFile, OutputName);
}

TOpenFile TAtomicOutput::Content() const { return {FFile.Descriptor(), platform::FromPath(FOutputName)}; }

void TAtomicOutput::Commit() {
  if (!OutputCheckPasses(FOutputCheck, Content())) {
    FisOutputDiscarded = true;
    FFile.Discard();
    return;
  }
  const int Error = FFile.Commit();
  if (platform::IsNameTakenError(Error))
    throw TRefusal("output file '" + platform::Utf8FromPath(FOutputName) +
                   "' was created by another operation meanwhile; it was left as it is");
  if (Error != 0) ThrowFileError("cannot write", FOutputName, Error);
}
