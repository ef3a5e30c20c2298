#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <thread>

#include "cipher/stream/WipedBuffer.h"
#include "platform/IoResult.h"

// An open file (not owned) read from its start in large pieces on a thread of its own, a few
// pieces ahead of the caller, so that the caller gets big pieces and need not wait for the reading;
// a file that one piece holds is read by the caller, as a thread would cost more than it spares.
// Reading stops one byte past the size the file had at the start, so that a file growing
// meanwhile shows in BytesRead() without being followed. The buffers are zeroed when released.
class TReadAheadFile {
 public:
  static constexpr std::size_t PieceBytes = 1 << 20;
  static constexpr int Pieces = 4;
  // A file smaller than this is one piece, read by the caller.
  static constexpr std::int64_t OnePieceLimit = 2 << 20;

  // Raises EFileIoError when the size cannot be read.
  TReadAheadFile(int Handle, std::u16string FileName);
  ~TReadAheadFile();
  TReadAheadFile(const TReadAheadFile&) = delete;
  TReadAheadFile& operator=(const TReadAheadFile&) = delete;

  // The size when reading started.
  std::int64_t Size() const { return FSize; }
  // The next piece; empty at the end. Valid until the next call. Raises EFileIoError.
  std::span<const std::uint8_t> Next();
  // Bytes handed out so far.
  std::int64_t BytesRead() const { return FBytesRead; }

 private:
  enum class TPieceState { psFree, psFilled, psInUse };
  struct TPiece {
    TWipedBuffer Bytes;
    TPieceState State = TPieceState::psFree;
    std::int64_t Count = 0;  // -1: the reading failed
  };

  // Reads the piece at Offset: its count, or -1 and the error.
  platform::TIoResult Fill(TPiece& Piece, std::int64_t Offset);
  std::span<const std::uint8_t> Hand(TPiece& Piece, int Error);
  std::span<const std::uint8_t> NextOfThread();
  void ReaderLoop();

  int FHandle;
  std::u16string FFileName;
  std::int64_t FSize = 0;
  std::size_t FPieceBytes = PieceBytes;
  std::int64_t FBytesRead = 0;
  TPiece FPieces[Pieces];
  int FNextPiece = 0;
  bool FAtEnd = false;

  std::mutex FLock;
  std::condition_variable FChanged;
  bool FStopping = false;
  int FReadError = 0;
  std::thread FReader;  // none for a file that one piece holds
};
