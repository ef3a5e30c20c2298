#pragma once
#include <stdexcept>
#include <string>
#include <utility>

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

// A read or write on an open file failed; the file's name and the system's error code stay
// readable for callers that word the failure themselves.
class EFileIoError : public EStreamError {
 public:
  EFileIoError(const std::string& Text, std::u16string FileName, int Code, bool Writing)
      : EStreamError(Text), FFileName(std::move(FileName)), FCode(Code), FWriting(Writing) {}

  const std::u16string& FileName() const { return FFileName; }
  int Code() const { return FCode; }
  bool Writing() const { return FWriting; }

 private:
  std::u16string FFileName;
  int FCode;
  bool FWriting;
};
