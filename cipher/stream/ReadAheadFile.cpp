/*
 * Hands a file out piece by piece, either read on demand or taken from a ring that a thread fills.
 * Each ring piece goes from free to filled to in use and back to free; FLock guards these states,
 * the counts and the stop flag, and FChanged announces their changes. Reader and caller walk the
 * ring in the same order, so pieces arrive in file order.
 */
#include "cipher/stream/ReadAheadFile.h"

#include <algorithm>

#include "cipher/stream/FileErrorMessage.h"
#include "platform/PositionalIo.h"

TReadAheadFile::TReadAheadFile(int Handle, std::u16string FileName) : FHandle(Handle), FFileName(std::move(FileName)) {
  const platform::TIoResult Size = platform::HandleSize(FHandle);
  if (Size.Error != 0) RaiseReadError(FFileName, Size.Error);
  FSize = Size.Value;
  // A small file gets a piece of its own size (and the byte that shows it grew).
  const bool OnePiece = FSize < OnePieceLimit;
  FPieceBytes = OnePiece ? static_cast<std::size_t>(FSize + 1) : PieceBytes;
  for (int Index = 0; Index < (OnePiece ? 1 : Pieces); ++Index) FPieces[Index].Bytes = TWipedBuffer(FPieceBytes);
  // Started last, since the thread uses the size and the buffers at once.
  if (!OnePiece) FReader = std::thread([this] { ReaderLoop(); });
}

TReadAheadFile::~TReadAheadFile() {
  if (!FReader.joinable()) return;
  {
    std::lock_guard<std::mutex> Guard(FLock);
    // Set under the lock, so that the reader cannot miss the wake-up between testing the flag and
    // going to sleep.
    FStopping = true;
  }
  FChanged.notify_all();
  FReader.join();
}

platform::TIoResult TReadAheadFile::Fill(TPiece& Piece, std::int64_t Offset) {
  // The extra byte reveals growth. For a file of 10 bytes, the first request is for 11; if 10
  // come, the next asks for 1 byte at offset 10 and normally gets 0, the end.
  const std::int64_t Wanted = std::min<std::int64_t>(FPieceBytes, FSize + 1 - Offset);
  const platform::TIoResult Got = platform::ReadAt(FHandle, Piece.Bytes.Data(), Wanted, Offset);
  if (Got.Error != 0) return {-1, Got.Error};
  if (Got.Value > 0) Piece.Bytes.Used(static_cast<std::size_t>(Got.Value));
  return Got;
}

std::span<const std::uint8_t> TReadAheadFile::Hand(TPiece& Piece, int Error) {
  if (Piece.Count < 0) RaiseReadError(FFileName, Error);
  FAtEnd = Piece.Count == 0;
  FBytesRead += Piece.Count;
  return {Piece.Bytes.Data(), static_cast<std::size_t>(Piece.Count)};
}

std::span<const std::uint8_t> TReadAheadFile::Next() {
  if (FAtEnd) return {};
  if (FReader.joinable()) return NextOfThread();
  TPiece& Piece = FPieces[0];
  const platform::TIoResult Got = Fill(Piece, FBytesRead);
  Piece.Count = Got.Value;
  return Hand(Piece, Got.Error);
}

std::span<const std::uint8_t> TReadAheadFile::NextOfThread() {
  std::unique_lock<std::mutex> Lock(FLock);
  // The piece handed out last is given back only now, which keeps its span valid until this call.
  // On the first call this is piece 3, not in use, and it stays as it is.
  TPiece& Previous = FPieces[(FNextPiece + Pieces - 1) % Pieces];
  if (Previous.State == TPieceState::psInUse) Previous.State = TPieceState::psFree;
  FChanged.notify_all();
  TPiece& Piece = FPieces[FNextPiece];
  FChanged.wait(Lock, [&Piece] { return Piece.State == TPieceState::psFilled; });
  Piece.State = TPieceState::psInUse;
  FNextPiece = (FNextPiece + 1) % Pieces;
  return Hand(Piece, FReadError);
}

void TReadAheadFile::ReaderLoop() {
  std::unique_lock<std::mutex> Lock(FLock);
  std::int64_t Offset = 0;
  for (int Index = 0;; Index = (Index + 1) % Pieces) {
    TPiece& Piece = FPieces[Index];
    FChanged.wait(Lock, [&] { return FStopping || Piece.State == TPieceState::psFree; });
    if (FStopping) return;
    // The file is read without the lock, so the caller can take filled pieces meanwhile; the
    // caller does not touch a free piece.
    Lock.unlock();
    const platform::TIoResult Got = Fill(Piece, Offset);
    const std::int64_t Count = Got.Value;
    Lock.lock();
    FReadError = Got.Error;
    Piece.Count = Count;
    Piece.State = TPieceState::psFilled;
    FChanged.notify_all();
    // The end or an error is published as a filled piece before the thread leaves, so the waiting
    // caller wakes and sees it.
    if (Count <= 0) return;
    Offset += Count;
  }
}
