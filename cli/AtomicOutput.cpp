#include "cli/AtomicOutput.h"

#include <string>

#include "cli/CliErrors.h"
#include "cli/SignalCleanup.h"

namespace {

std::filesystem::path FolderOf(const std::filesystem::path& Name) {
  std::filesystem::path Folder = Name.parent_path();
  return Folder.empty() ? std::filesystem::path(".") : Folder;
}

[[noreturn]] void ThrowFileError(const std::string& What, const std::filesystem::path& Name, int Error) {
  throw std::runtime_error(What + " '" + Name.string() + "': " + platform::FileErrorText(Error));
}

// The new content's descriptor; a named temporary file is registered for the signal cleanup.
int OpenContent(platform::ReplacementFile& File, const std::filesystem::path& OutputName) {
  // A link at the output's name is replaced, not the file it points to.
  if (const int Error = File.Open(OutputName, platform::TargetLink::Replace)) {
    if (platform::IsInUseError(Error))
      throw TRefusal("output file '" + OutputName.string() + "' is in use by another operation");
    ThrowFileError("cannot create a temporary file in", FolderOf(OutputName), Error);
  }
  if (!File.TemporaryName().empty()) RegisterCleanupFile(File.TemporaryName().c_str());
  return File.Descriptor();
}

}  // namespace

TAtomicOutput::TAtomicOutput(const std::filesystem::path& OutputName)
    : FOutputName(OutputName),
      FWritten(OpenContent(FFile, OutputName), OutputName.string()),
      FKept(FWritten, OutputCheckHeadSize) {}

TAtomicOutput::~TAtomicOutput() { UnregisterCleanupFile(); }

void TAtomicOutput::Commit() {
  FWritten.Flush();
  if (FOutputCheck && !FOutputCheck(FKept.Head())) {
    FisOutputDiscarded = true;
    FFile.Discard();
    UnregisterCleanupFile();
    return;
  }
  const int Error = FFile.Commit();
  UnregisterCleanupFile();
  if (platform::IsNameTakenError(Error))
    throw TRefusal("output file '" + FOutputName.string() +
                   "' was created by another operation meanwhile; it was left as it is");
  if (Error != 0) ThrowFileError("cannot write", FOutputName, Error);
}
