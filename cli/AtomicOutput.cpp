#include "cli/AtomicOutput.h"

#include <string>

#include "cli/CliErrors.h"
#include "cli/SignalCleanup.h"
#include "platform/Utf16.h"

namespace {

[[noreturn]] void ThrowFileError(const std::string& What, const std::filesystem::path& Name, int Error) {
  throw std::runtime_error(What + " '" + Name.string() + "': " + platform::FileErrorText(Error));
}

// Opens the new content; a named temporary file is registered for the signal cleanup.
void OpenContent(platform::ReplacementFile& File, const std::filesystem::path& OutputName) {
  // A link at the output's name is replaced, not the file it points to.
  if (const int Error = File.Open(OutputName, platform::TargetLink::Replace)) {
    if (platform::IsInUseError(Error))
      throw TRefusal("output file '" + OutputName.string() + "' is in use by another operation");
    if (platform::IsClaimFolderError(Error))
      throw TRefusal("the name '" + OutputName.string() + "' cannot be claimed against other operations: folder '" +
                         platform::ClaimFolderName().string() +
                         "', which holds such claims, is another user's, a link, open to others, or cannot be made",
                     "remove it (it is made anew), or set XDG_RUNTIME_DIR to a folder of your own");
    ThrowFileError("cannot create a temporary file in", platform::FolderOf(OutputName), Error);
  }
  if (!File.TemporaryName().empty()) RegisterCleanupFile(File.TemporaryName().c_str());
}

}  // namespace

TAtomicOutput::TAtomicOutput(const std::filesystem::path& OutputName) : FOutputName(OutputName) {
  OpenContent(FFile, OutputName);
}

TAtomicOutput::~TAtomicOutput() { UnregisterCleanupFile(); }

TOpenFile TAtomicOutput::Content() const { return {FFile.Descriptor(), platform::FromPath(FOutputName)}; }

void TAtomicOutput::Commit() {
  if (!OutputCheckPasses(FOutputCheck, Content())) {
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
