#pragma once
#include <stdexcept>
#include <string>

// An error the tool reports as "sealwise-cli: error: WHAT", followed by "hint: HINT" when it
// has a hint.
class TCliError : public std::runtime_error {
 public:
  explicit TCliError(const std::string& What, std::string Hint = {})
      : std::runtime_error(What), FHint(std::move(Hint)) {}
  const std::string& Hint() const { return FHint; }

 private:
  std::string FHint;
};

// A command line the tool does not understand; the tool exits with code 2.
class TUsageError : public TCliError {
 public:
  using TCliError::TCliError;
};

// A request the tool refuses before touching anything; the tool exits with code 1, as it does
// for every other failure.
class TRefusal : public TCliError {
 public:
  using TCliError::TCliError;
};

// A decrypted result that cannot be what the output's name promises, most likely the work of a
// wrong password; nothing was written under the name and the tool exits with code 3.
class TImplausibleOutput : public TCliError {
 public:
  using TCliError::TCliError;
};
