#include "cli/StandardOutputStream.h"

#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/SecureZero.h"
#include "platform/StandardStreams.h"

namespace {

constexpr std::size_t BufferBytes = 1 << 20;

}  // namespace

TStandardOutputStream::TStandardOutputStream() : FBuffer(BufferBytes) {}

TStandardOutputStream::~TStandardOutputStream() { platform::SecureZero(FBuffer.data(), FBuffer.size()); }

std::int64_t TStandardOutputStream::Read(void*, std::int64_t) { Unsupported("read"); }

std::int64_t TStandardOutputStream::Write(const void* Buffer, std::int64_t Count) {
  const auto* Data = static_cast<const std::uint8_t*>(Buffer);
  auto Left = static_cast<std::size_t>(Count);
  while (Left > 0) {
    const std::size_t Piece = std::min(Left, BufferBytes - FPending);
    std::memcpy(FBuffer.data() + FPending, Data, Piece);
    FPending += Piece;
    Data += Piece;
    Left -= Piece;
    if (FPending == BufferBytes) Flush();
  }
  return Count;
}

std::int64_t TStandardOutputStream::Seek(std::int64_t Offset, TSeekOrigin Origin) {
  if (Offset != (Origin == TSeekOrigin::soBeginning ? Size() : 0)) Unsupported("seek in");
  return Size();
}

std::int64_t TStandardOutputStream::Size() { return FWritten + static_cast<std::int64_t>(FPending); }

void TStandardOutputStream::SetSize(std::int64_t) { Unsupported("set the size of"); }

void TStandardOutputStream::Flush() {
  if (FPending == 0) return;
  if (int Error =
          platform::WriteStandardOutput(std::string_view(reinterpret_cast<const char*>(FBuffer.data()), FPending)))
    throw std::runtime_error("cannot write standard output: " + std::system_category().message(Error));
  FWritten += static_cast<std::int64_t>(FPending);
  FPending = 0;
}

void TStandardOutputStream::Unsupported(const char* Operation) {
  throw std::logic_error(std::string("TStandardOutputStream - cannot ") + Operation + " standard output");
}
