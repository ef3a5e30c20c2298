#include "cipher/stream/ReadAheadFile.h"

#include <algorithm>
#include <cerrno>

#include "cipher/stream/FileErrorMessage.h"
#include "platform/PositionalIo.h"
#include "platform/SecureZero.h"

TReadAheadFile::TReadAheadFile(int Handle, std::u16string FileName) : FHandle(Handle), FFileName(std::move(FileName)) {
  FSize = platform::HandleSize(FHandle);
  if (FSize < 0) RaiseReadError(FFileName, errno);
  // A small file gets pieces of its own size (and the byte that shows it grew).
  FPieceBytes = static_cast<std::size_t>(std::min<std::int64_t>(PieceBytes, FSize + 1));
  for (TPiece& Piece : FPieces) Piece.Bytes.resize(FPieceBytes);
  FReader = std::thread([this] { ReaderLoop(); });
}

TReadAheadFile::~TReadAheadFile() {
  {
    std::lock_guard<std::mutex> Guard(FLock);
    FStopping = true;
  }
  FChanged.notify_all();
  FReader.join();
  for (TPiece& Piece : FPieces) platform::SecureZero(Piece.Bytes.data(), Piece.Bytes.size());
}

std::span<const std::uint8_t> TReadAheadFile::Next() {
  if (FAtEnd) return {};
  std::unique_lock<std::mutex> Lock(FLock);
  TPiece& Previous = FPieces[(FNextPiece + Pieces - 1) % Pieces];
  if (Previous.State == TPieceState::psInUse) Previous.State = TPieceState::psFree;
  FChanged.notify_all();
  TPiece& Piece = FPieces[FNextPiece];
  FChanged.wait(Lock, [&Piece] { return Piece.State == TPieceState::psFilled; });
  if (Piece.Count < 0) RaiseReadError(FFileName, FReadError);
  Piece.State = TPieceState::psInUse;
  FNextPiece = (FNextPiece + 1) % Pieces;
  FAtEnd = Piece.Count == 0;
  FBytesRead += Piece.Count;
  return {Piece.Bytes.data(), static_cast<std::size_t>(Piece.Count)};
}

void TReadAheadFile::ReaderLoop() {
  std::unique_lock<std::mutex> Lock(FLock);
  std::int64_t Offset = 0;
  for (int Index = 0;; Index = (Index + 1) % Pieces) {
    TPiece& Piece = FPieces[Index];
    FChanged.wait(Lock, [&] { return FStopping || Piece.State == TPieceState::psFree; });
    if (FStopping) return;
    Lock.unlock();
    const std::int64_t Wanted = std::min<std::int64_t>(FPieceBytes, FSize + 1 - Offset);
    const std::int64_t Count = platform::ReadAt(FHandle, Piece.Bytes.data(), Wanted, Offset);
    const int Error = Count < 0 ? errno : 0;
    Lock.lock();
    FReadError = Error;
    Piece.Count = Count;
    Piece.State = TPieceState::psFilled;
    FChanged.notify_all();
    if (Count <= 0) return;
    Offset += Count;
  }
}
