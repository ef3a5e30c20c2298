#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/IoResult.h"

// The longest line taken as a password, in bytes; a longer one (or an endless input without a line
// feed, such as /dev/zero) is refused after this many bytes.
inline constexpr std::size_t MaxSecretLineBytes = 4096;

class ESecretLineTooLong : public std::length_error {
 public:
  using std::length_error::length_error;
};

// Where a secret line comes from: up to Count bytes into Buffer, 0 at the end, or the error (as
// platform::ReadStandardInput).
using TSecretSource = std::function<platform::TIoResult(void* Buffer, std::int64_t Count)>;

// Reads bytes from Source up to the first line feed or the end, into Line, without the line
// ending (\n or \r\n). Grows Line without leaving unburned copies. Returns false when the input
// ended before a line feed. Throws std::system_error on a read error and ESecretLineTooLong (Line
// burned) past MaxSecretLineBytes.
bool ReadSecretLine(const TSecretSource& Source, std::string& Line);
