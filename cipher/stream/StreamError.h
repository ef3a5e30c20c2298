#pragma once
#include <stdexcept>
#include <string>

// Failures of streams and file access; what() is UTF-8.
class EStreamError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file cannot be opened ("Datei %s kann nicht geöffnet werden. %s").
class EFOpenError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};

// A file cannot be created ("Datei \"%s\" kann nicht erstellt werden. %s").
class EFCreateError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};
