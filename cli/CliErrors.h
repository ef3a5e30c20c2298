#pragma once
#include <stdexcept>

// A command line the tool does not understand; the tool exits with code 2.
class TUsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A request the tool refuses before touching anything; the tool exits with code 1, as it does
// for every other failure.
class TRefusal : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A decrypted result that cannot be what the output's name promises, most likely the work of a
// wrong password; nothing was written under the name and the tool exits with code 3.
class TImplausibleOutput : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
