/*
 * Serves a file as a read-only stream through a buffer of 1 MiB. The bytes from FNext up to FEnd
 * are read but not yet handed out, and FFileOffset is the file position just after them; refilling
 * and seeking must keep the three in step. Failures of the file are thrown with its name.
 */
#include "cli/BufferedInputStream.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "platform/SecureZero.h"

namespace {

constexpr std::size_t BufferBytes = 1 << 20;

}  // namespace

TBufferedInputStream::TBufferedInputStream(const std::filesystem::path& FileName)
    : FName(FileName.string()), FBuffer(BufferBytes) {
  if (int Error = FFile.Open(FileName, platform::FileAccess::Read)) Fail("cannot open", Error);
}

// Bytes already handed out stay in the buffer, so all of it is wiped, not just the unread part.
TBufferedInputStream::~TBufferedInputStream() {
  platform::SecureZero(FBuffer.data(), FBuffer.size());
}

std::int64_t TBufferedInputStream::Read(void* Buffer, std::int64_t Count) {
  auto* Target = static_cast<std::uint8_t*>(Buffer);
  std::int64_t Done = 0;
  // Refills only once the buffer is used up, so a large request is served in several pieces. The
  // result is below Count only when a refill finds no more data.
  while (Done < Count && (FNext < FEnd || Refill())) {
    std::size_t Piece = std::min(FEnd - FNext, static_cast<std::size_t>(Count - Done));
    std::memcpy(Target + Done, FBuffer.data() + FNext, Piece);
    FNext += Piece;
    Done += static_cast<std::int64_t>(Piece);
  }
  return Done;
}

std::int64_t TBufferedInputStream::Write(const void*, std::int64_t) { return 0; }

std::int64_t TBufferedInputStream::Seek(std::int64_t Offset, TSeekOrigin Origin) {
  // The file runs ahead of the reader: with 1000 bytes buffered from the start and 100 taken, this
  // is 1000 - 900 = 100.
  std::int64_t Position = FFileOffset - static_cast<std::int64_t>(FEnd - FNext);
  // Merely asking for the position keeps the buffered bytes.
  if (Origin == TSeekOrigin::soCurrent && Offset == 0) return Position;
  std::int64_t Target = Origin == TSeekOrigin::soBeginning ? Offset
                        : Origin == TSeekOrigin::soCurrent ? Position + Offset
                                                           : Size() + Offset;
  std::int64_t Result = FFile.Seek(Target, platform::SeekFrom::Begin);
  if (Result < 0) Fail("cannot seek in", FFile.LastError());
  // The buffer belongs to the old position; emptying it makes the next Read refill from the new
  // one.
  FNext = FEnd = 0;
  FFileOffset = Result;
  return Result;
}

std::int64_t TBufferedInputStream::Size() {
  std::int64_t Result = FFile.Size();
  if (Result < 0) Fail("cannot read the size of", FFile.LastError());
  return Result;
}

void TBufferedInputStream::SetSize(std::int64_t) {
  throw std::logic_error("input '" + FName + "' is read only");
}

bool TBufferedInputStream::Refill() {
  std::int64_t Count = FFile.Read(FBuffer.data(), static_cast<std::int64_t>(FBuffer.size()));
  // Checked before the cast below, which would turn a negative count into a huge FEnd.
  if (Count < 0) Fail("cannot read", FFile.LastError());
  FNext = 0;
  FEnd = static_cast<std::size_t>(Count);
  FFileOffset += Count;
  return Count > 0;
}

void TBufferedInputStream::Fail(const char* What, int Error) const {
  throw std::runtime_error(std::string(What) + " '" + FName + "': " +
                           platform::FileErrorText(Error));
}
