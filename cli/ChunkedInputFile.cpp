/*
 * Reads a file ahead through two 1 MiB pieces, one being filled by the reader thread while the
 * caller works on the other. Under FLock, ReaderLoop turns a psFree piece into psFilled, Next
 * turns it into psInUse, and the following Next frees it again. Both sides start at piece 0 and
 * alternate, which keeps the pieces in file order.
 */
#include "cli/ChunkedInputFile.h"

#include <stdexcept>

#include "platform/SecureZero.h"

namespace {

constexpr std::size_t ChunkBytes = 1 << 20;

}  // namespace

TChunkedInputFile::TChunkedInputFile(const std::filesystem::path& FileName) : FName(FileName.string()) {
  if (int Error = FFile.Open(FileName, platform::FileAccess::Read)) Fail("cannot open", Error);
  FSize = FFile.Size();
  if (FSize < 0) Fail("cannot read the size of", FFile.LastError());
  for (TPiece& Piece : FPieces) Piece.Bytes.resize(ChunkBytes);
  FReader = std::thread([this] { ReaderLoop(); });
}

TChunkedInputFile::~TChunkedInputFile() {
  {
    std::lock_guard<std::mutex> Guard(FLock);
    FStopping = true;
  }
  FChanged.notify_all();
  FReader.join();
  for (TPiece& Piece : FPieces) platform::SecureZero(Piece.Bytes.data(), Piece.Bytes.size());
}

std::span<const std::uint8_t> TChunkedInputFile::Next() {
  // The reader has ended by then, so waiting for another piece would never return.
  if (FAtEnd) return {};
  std::unique_lock<std::mutex> Lock(FLock);
  TPiece& Previous = FPieces[1 - FNextPiece];
  // Before the first call the reader may already have filled this piece; freeing it in that state
  // would lose its bytes.
  if (Previous.State == TPieceState::psInUse) Previous.State = TPieceState::psFree;
  FChanged.notify_all();
  TPiece& Piece = FPieces[FNextPiece];
  FChanged.wait(Lock, [&Piece] { return Piece.State == TPieceState::psFilled; });
  if (Piece.Count < 0) Fail("cannot read", FReadError);
  Piece.State = TPieceState::psInUse;
  FNextPiece = 1 - FNextPiece;
  FAtEnd = Piece.Count == 0;
  return {Piece.Bytes.data(), static_cast<std::size_t>(Piece.Count)};
}

void TChunkedInputFile::ReaderLoop() {
  std::unique_lock<std::mutex> Lock(FLock);
  for (int Index = 0;; Index = 1 - Index) {
    TPiece& Piece = FPieces[Index];
    FChanged.wait(Lock, [&] { return FStopping || Piece.State == TPieceState::psFree; });
    if (FStopping) return;
    Lock.unlock();
    // Needs no lock: a psFree piece is left alone by Next until it is marked psFilled.
    std::int64_t Count = FFile.Read(Piece.Bytes.data(), static_cast<std::int64_t>(ChunkBytes));
    Lock.lock();
    if (Count < 0) FReadError = FFile.LastError();
    Piece.Count = Count;
    Piece.State = TPieceState::psFilled;
    FChanged.notify_all();
    if (Count <= 0) return;
  }
}

void TChunkedInputFile::Fail(const char* What, int Error) const {
  throw std::runtime_error(std::string(What) + " '" + FName + "': " + platform::FileErrorText(Error));
}
