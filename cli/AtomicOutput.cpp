/*
 * Puts the engine's output file behind the tool's own error type. Opening and committing both
 * catch EOutputFileError and pass it through one translation, which chooses the wording by the
 * kind of problem and, for some kinds, adds advice. Other exceptions pass through unchanged.
 */
#include "cli/AtomicOutput.h"

#include "platform/FileHandle.h"
#include "platform/Utf16.h"

namespace {

// The engine's refusal of the output OutputName in the tool's words.
TRefusal InOwnWords(const EOutputFileError& Error, const std::string& OutputName) {
  // What the subject names depends on the problem: a folder in two of the cases, the link's target
  // for a dangling link.
  const std::string Subject = platform::ToUtf8(Error.Subject());
  switch (Error.Problem()) {
    case TOutputProblem::opInUse:
      return TRefusal("output file '" + OutputName + "' is in use by another operation");
    case TOutputProblem::opNameTaken:
      return TRefusal("output file '" + OutputName +
                      "' was created by another operation meanwhile; it was left as it is");
    case TOutputProblem::opClaimFolder:
      return TRefusal("the name '" + OutputName + "' cannot be claimed against other operations: folder '" + Subject +
                          "', which holds such claims, is another user's, a link, open to others, or cannot be made",
                      "remove it (it is made anew), or set XDG_RUNTIME_DIR to a folder of your own");
    case TOutputProblem::opDanglingLink:
      return DanglingLinkRefusal(OutputName, Subject);
    case TOutputProblem::opFolderNotWritable:
      return TRefusal(
          "cannot write into folder '" + Subject + "' of the output file: " + platform::FileErrorText(Error.Code()),
          "name an output file in a folder that you can write to");
    // Shares the general message after the switch, which gives the system's error text.
    case TOutputProblem::opNotCreated:
      break;
  }
  return TRefusal("cannot write output file '" + OutputName + "': " + platform::FileErrorText(Error.Code()));
}

// A separate function, so the error is already translated when it leaves the constructor's
// initialiser list.
TOutputFile OpenOutput(const std::string& OutputName) try {
  return TOutputFile(platform::FromUtf8(OutputName), "TAtomicOutput");
} catch (const EOutputFileError& Error) {
  throw InOwnWords(Error, OutputName);
}

}  // namespace

TRefusal DanglingLinkRefusal(const std::string& Link, const std::string& Target) {
  return TRefusal("output '" + Link + "' is a link to '" + Target + "', which does not exist",
                  "name the file itself as the output, or create it first");
}

// The name is kept as the caller gave it, because Commit may have to word a refusal later.
TAtomicOutput::TAtomicOutput(const std::string& OutputName) : FOutputName(OutputName), FFile(OpenOutput(OutputName)) {}

// The handler always throws, so a false result comes only from the engine's Commit and not from an
// error.
bool TAtomicOutput::Commit(const TOutputCheck& Check) try {
  return FFile.Commit(Check);
} catch (const EOutputFileError& Error) {
  throw InOwnWords(Error, FOutputName);
}
