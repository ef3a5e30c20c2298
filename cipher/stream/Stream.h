#pragma once
#include <cstdint>

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

// Byte stream with a position. Read and Write return the number of bytes moved;
// ReadBuffer and WriteBuffer raise EStreamError when fewer bytes move.
class TStream {
 public:
  virtual ~TStream() = default;

  virtual std::int64_t Read(void* Buffer, std::int64_t Count) = 0;
  virtual std::int64_t Write(const void* Buffer, std::int64_t Count) = 0;
  virtual std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) = 0;
  virtual std::int64_t Size();
  virtual void SetSize(std::int64_t NewSize) = 0;

  std::int64_t Position() { return Seek(0, TSeekOrigin::soCurrent); }
  void SetPosition(std::int64_t Pos) { Seek(Pos, TSeekOrigin::soBeginning); }

  void ReadBuffer(void* Buffer, std::int64_t Count);
  void WriteBuffer(const void* Buffer, std::int64_t Count);
  // Copies Count bytes from Source's position; Count 0 copies the whole of Source from its start.
  std::int64_t CopyFrom(TStream& Source, std::int64_t Count);

 protected:
  TStream() = default;
  TStream(const TStream&) = default;
  TStream& operator=(const TStream&) = default;
};
