#include "cli/StandardOutputStream.h"

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/FileHandle.h"
#include "platform/StandardStreams.h"

std::int64_t TStandardOutputStream::Read(void*, std::int64_t) { Unsupported("read"); }

std::int64_t TStandardOutputStream::Write(const void* Buffer, std::int64_t Count) {
  if (Count <= 0) return 0;
  if (int Error = platform::WriteStandardOutput(
          std::string_view(static_cast<const char*>(Buffer), static_cast<std::size_t>(Count))))
    throw std::runtime_error("cannot write standard output: " + platform::FileErrorText(Error));
  FWritten += Count;
  return Count;
}

std::int64_t TStandardOutputStream::Seek(std::int64_t Offset, TSeekOrigin Origin) {
  if (Offset != (Origin == TSeekOrigin::soBeginning ? FWritten : 0)) Unsupported("seek in");
  return FWritten;
}

void TStandardOutputStream::SetSize(std::int64_t) { Unsupported("set the size of"); }

void TStandardOutputStream::Unsupported(const char* Operation) {
  throw std::logic_error(std::string("TStandardOutputStream - cannot ") + Operation + " standard output");
}
