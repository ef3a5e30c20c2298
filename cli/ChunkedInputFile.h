#pragma once
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "platform/ExclusiveFile.h"

// A file opened for reading without sharing and read in large pieces on a thread of its own, one
// piece ahead of the caller, so that the codec gets big pieces and need not wait for the reading.
// The buffers are zeroed when the file is released.
class TChunkedInputFile {
 public:
  explicit TChunkedInputFile(const std::filesystem::path& FileName);
  ~TChunkedInputFile();
  TChunkedInputFile(const TChunkedInputFile&) = delete;
  TChunkedInputFile& operator=(const TChunkedInputFile&) = delete;

  // The size when the file was opened.
  std::int64_t Size() const { return FSize; }
  // The next piece of the file; empty at its end. Valid until the next call.
  std::span<const std::uint8_t> Next();

 private:
  enum class TPieceState { psFree, psFilled, psInUse };
  struct TPiece {
    std::vector<std::uint8_t> Bytes;
    TPieceState State = TPieceState::psFree;
    std::int64_t Count = 0;  // -1: the reading failed
  };

  void ReaderLoop();
  [[noreturn]] void Fail(const char* What, int Error) const;

  std::string FName;
  platform::ExclusiveFile FFile;
  std::int64_t FSize = 0;
  TPiece FPieces[2];
  int FNextPiece = 0;
  bool FAtEnd = false;

  std::mutex FLock;
  std::condition_variable FChanged;
  bool FStopping = false;
  int FReadError = 0;
  std::thread FReader;
};
