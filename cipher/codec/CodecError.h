#pragma once
#include <stdexcept>
#include <string>

// Every failure the cipher engine raises itself; the text names class, operation and problem.
class ECodecError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
