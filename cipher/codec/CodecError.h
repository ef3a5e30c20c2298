#pragma once
#include <stdexcept>
#include <string>

// Every failure the cipher engine raises itself; the text names class, operation and problem.
class ECodecError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The output of a file operation is held by another operation, or its name was taken by one
// while this one ran; the output is left as the other operation has it.
class EOutputInUseError : public ECodecError {
 public:
  using ECodecError::ECodecError;
};
