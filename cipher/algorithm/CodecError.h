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
