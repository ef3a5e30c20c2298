#pragma once
#include <string>

#include "cipher/codec/OutputCheck.h"
#include "cipher/codec/OutputFile.h"
#include "cipher/stream/OpenFile.h"
#include "cli/CliErrors.h"

// The new content of an output file of the tool: the engine's TOutputFile (a named temporary file
// is removed by the termination cleanup while it is written). The engine's refusals come as
// TRefusal in the tool's words.
class TAtomicOutput {
 public:
  // Throws TRefusal when the output cannot be written (see TOutputProblem).
  explicit TAtomicOutput(const std::string& OutputName);
  TAtomicOutput(const TAtomicOutput&) = delete;
  TAtomicOutput& operator=(const TAtomicOutput&) = delete;

  // Where the new content is written, from its start.
  TOpenFile Content() const { return FFile.Content(); }
  // Gives the content the output's name unless Check says no: then it is removed and false is
  // given. Throws TRefusal when another operation took the name meanwhile.
  bool Commit(const TOutputCheck& Check);

 private:
  std::string FOutputName;
  TOutputFile FFile;
};

// The refusal of an output that is a link leading to no file, at Link, leading to Target.
TRefusal DanglingLinkRefusal(const std::string& Link, const std::string& Target);
