/*
 * Opens a replacement for an output file, commits or discards it, and turns the platform's error
 * numbers into EOutputFileError. The constructor opens the replacement, the caller fills it
 * through Content, and Commit runs the output check before the content takes its name. Failures at
 * opening are sorted by RaiseOpenError, those at the end by Commit itself; both fall back to
 * RaiseNotCreated.
 */
#include "cipher/codec/OutputFile.h"

#include <cerrno>

#include "cipher/stream/FileErrorMessage.h"
#include "cipher/stream/StreamConsts.h"
#include "platform/NameClaim.h"
#include "platform/Utf16.h"

namespace {

bool IsRefusedByFolder(int Error) { return Error == EACCES || Error == EPERM || Error == EROFS; }

}  // namespace

TOutputFile::TOutputFile(const std::u16string& FileName, const char* Operation)
    : FFileName(FileName), FOperation(Operation) {
  if (const int Error = FFile.Open(platform::ToPath(FileName))) RaiseOpenError(Error);
}

void TOutputFile::Raise(TOutputProblem Problem, const char* Text, const std::u16string& Subject, int Code) const {
  throw EOutputFileError(std::string(FOperation) + " - " + Text, Problem, Subject, Code);
}

void TOutputFile::RaiseOpenError(int Error) const {
  const std::u16string Target = OutputTarget(FFileName);
  // The particular causes are tested first; what matches none of them ends in RaiseNotCreated with
  // the system's message.
  if (platform::IsInUseError(Error)) Raise(TOutputProblem::opInUse, "Output file is in use.", Target, 0);
  if (platform::IsClaimFolderError(Error))
    Raise(TOutputProblem::opClaimFolder, "Folder of name claims cannot be trusted.",
          platform::FromPath(platform::ClaimFolderName()), Error);
  if (platform::IsDanglingLinkError(Error))
    Raise(TOutputProblem::opDanglingLink, "Output file is a link to no file.", Target, Error);
  // The error number alone does not blame the folder: EACCES counts here only when creating the
  // content was the step that failed, and from another step it is reported as not created.
  if (FFile.FailedStep() == platform::ReplacementStep::Content && IsRefusedByFolder(Error))
    Raise(TOutputProblem::opFolderNotWritable, "Output folder cannot be written.",
          platform::FromPath(platform::FolderOf(platform::ToPath(Target))), Error);
  RaiseNotCreated(Error);
}

void TOutputFile::RaiseNotCreated(int Error) const {
  throw EOutputFileError(FileErrorMessage(SFCreateError, FFileName, Error), TOutputProblem::opNotCreated, FFileName,
                         Error);
}

bool TOutputFile::Commit(const TOutputCheck& Check) {
  // The check comes before the commit because afterwards the old output would already be replaced.
  // If it raises, the content stays uncommitted and goes with the destructor.
  if (!OutputCheckPasses(Check, Content())) {
    FFile.Discard();
    return false;
  }
  const int Error = FFile.Commit();
  if (platform::IsNameTakenError(Error))
    Raise(TOutputProblem::opNameTaken, "Output file was created meanwhile.", FFileName, 0);
  if (Error != 0) RaiseNotCreated(Error);
  return true;
}

std::u16string OutputTarget(const std::u16string& FileName) {
  std::filesystem::path Target;
  const int Error = platform::FollowedTarget(platform::ToPath(FileName), Target);
  // A dangling link still yields the place it leads to, which the error messages need; on other
  // errors the name is returned as given.
  return Error == 0 || platform::IsDanglingLinkError(Error) ? platform::FromPath(Target) : FileName;
}
