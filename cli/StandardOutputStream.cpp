/*
 * Hands each block to the platform's standard output writer and advances the position by the whole
 * count; a failed write throws before the position moves.
 */
#include "cli/StandardOutputStream.h"

#include <stdexcept>
#include <string_view>

#include "platform/FileHandle.h"
#include "platform/StandardStreams.h"

std::int64_t TStandardOutputStream::Write(const void* Buffer, std::int64_t Count) {
  if (Count <= 0) return 0;
  if (int Error = platform::WriteStandardOutput(
          std::string_view(static_cast<const char*>(Buffer), static_cast<std::size_t>(Count))))
    throw std::runtime_error("cannot write standard output: " + platform::FileErrorText(Error));
  Advance(Count);
  return Count;
}
