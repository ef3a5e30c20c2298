#pragma once
#include <string>

#include "cipher/codec/OutputCheck.h"
#include "cipher/stream/OpenFile.h"
#include "cipher/stream/StreamError.h"
#include "platform/ReplacementFile.h"

// Why an output file cannot be written.
enum class TOutputProblem {
  opInUse,              // another operation holds it
  opNameTaken,          // another operation created it while this one ran
  opClaimFolder,        // the claim on its new name cannot be kept; Subject: the claim folder
  opDanglingLink,       // a link at its name leads to no file; Subject: where it leads
  opFolderNotWritable,  // its folder takes no new file; Subject: the folder
  opNotCreated,         // any other failure, in the text of EFCreateError
};

// The output of a file operation cannot be written; it is left as it was, or as the other
// operation has it. The text is the engine's for the problems of their own kind, and the stream
// classes' "Datei ... kann nicht erstellt werden" for opNotCreated.
class EOutputFileError : public EFCreateError {
 public:
  EOutputFileError(const std::string& Text, TOutputProblem Problem, std::u16string Subject, int Code)
      : EFCreateError(Text), FProblem(Problem), FSubject(std::move(Subject)), FCode(Code) {}

  TOutputProblem Problem() const { return FProblem; }
  // The file or folder the problem is about (see TOutputProblem), else the output's name.
  const std::u16string& Subject() const { return FSubject; }
  // The system's error number, 0 where there is none.
  int Code() const { return FCode; }

 private:
  TOutputProblem FProblem;
  std::u16string FSubject;
  int FCode;
};

// The new content of an output file, the one way in which the engine and the tool write one:
// written beside the output and given its name only once it is complete and the output check
// accepts it (platform::ReplacementFile). A link at the output's name is followed, as cp does:
// the file it leads to is replaced (OutputTarget) and the link stays; a link that leads to no file
// is refused. The existing output is held against other operations until the content has taken
// its name or is removed, which the destructor does with content not committed.
class TOutputFile {
 public:
  // Raises EOutputFileError; Operation names the caller in the engine's texts.
  TOutputFile(const std::u16string& FileName, const char* Operation);
  TOutputFile(const TOutputFile&) = delete;
  TOutputFile& operator=(const TOutputFile&) = delete;

  // Where the new content is written, from its start; named after the output in messages.
  TOpenFile Content() const { return {FFile.Descriptor(), FFileName}; }
  // The content's name while it has one (a folder without unnamed files), else empty.
  const std::filesystem::path& TemporaryName() const { return FFile.TemporaryName(); }
  // Asks Check (when set) with the content's beginning: its no removes the content, leaves the
  // output as it was and gives false. Otherwise the content takes the output's name: true.
  // Raises EOutputFileError (opNameTaken, opNotCreated), or EFileIoError when the content cannot
  // be read back for the check.
  bool Commit(const TOutputCheck& Check);

 private:
  [[noreturn]] void Raise(TOutputProblem Problem, const char* Text, const std::u16string& Subject, int Code) const;
  [[noreturn]] void RaiseOpenError(int Error) const;
  [[noreturn]] void RaiseNotCreated(int Error) const;

  std::u16string FFileName;
  const char* FOperation;
  platform::ReplacementFile FFile;
};

// The file that writing FileName replaces: FileName itself when no link is at its name, else the
// file where the link leads (even when it leads to no file).
std::u16string OutputTarget(const std::u16string& FileName);
