#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>

// Every failure the cipher engine raises itself; the text names class, operation and problem.
class ECodecError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An input file whose size changed while it was read: its bytes were not all of the file.
class EInputChangedError : public ECodecError {
 public:
  EInputChangedError(const std::string& Text, std::int64_t SizeAtStart, std::int64_t BytesRead)
      : ECodecError(Text), FSizeAtStart(SizeAtStart), FBytesRead(BytesRead) {}

  std::int64_t SizeAtStart() const { return FSizeAtStart; }
  // At most one byte more than the size at the start: a growing file is not followed.
  std::int64_t BytesRead() const { return FBytesRead; }

 private:
  std::int64_t FSizeAtStart;
  std::int64_t FBytesRead;
};

// Why the output of a file operation cannot be written.
enum class TOutputProblem {
  opInUse,        // another operation holds it, or took its new name while this one ran
  opClaimFolder,  // the claim on its new name cannot be kept (platform::ClaimFolderName)
};

// The output of a file operation cannot be written; it is left as it was (or as the other
// operation has it).
class EOutputFileError : public ECodecError {
 public:
  EOutputFileError(const std::string& Text, TOutputProblem Problem) : ECodecError(Text), FProblem(Problem) {}

  TOutputProblem Problem() const { return FProblem; }

 private:
  TOutputProblem FProblem;
};
