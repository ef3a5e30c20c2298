#pragma once
#include <filesystem>

#include "cipher/codec/OutputCheck.h"
#include "cipher/stream/OpenFile.h"
#include "platform/ReplacementFile.h"

// The new content of an output file, written beside it in the output's folder (see
// platform::ReplacementFile). Commit puts it in place once complete; otherwise it is removed, by
// the destructor or, for a named temporary file, by the termination cleanup. An existing output is
// held against other operations meanwhile.
class TAtomicOutput {
 public:
  // Throws TRefusal when another operation holds the output.
  explicit TAtomicOutput(const std::filesystem::path& OutputName);
  TAtomicOutput(const TAtomicOutput&) = delete;
  TAtomicOutput& operator=(const TAtomicOutput&) = delete;

  // Where the new content is written, from its start.
  TOpenFile Content() const;
  // Asked by Commit with the content's first bytes; false discards the content.
  void SetOutputCheck(TOutputCheck Check) { FOutputCheck = std::move(Check); }
  // Asks the output check and, when it agrees, gives the content the output's name.
  // Throws TRefusal when another operation took the name meanwhile.
  void Commit();
  // Whether Commit discarded the content on the output check's word.
  bool isOutputDiscarded() const { return FisOutputDiscarded; }

 private:
  std::filesystem::path FOutputName;
  platform::ReplacementFile FFile;
  TOutputCheck FOutputCheck;
  bool FisOutputDiscarded = false;
};
