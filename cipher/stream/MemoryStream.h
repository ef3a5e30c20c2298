#pragma once
#include <cstdint>

#include "cipher/stream/Stream.h"

// Stream over a growable block of memory. Released or abandoned memory is zeroed first,
// so key material and plaintext never linger in freed blocks.
class TMemoryStream : public TStream {
 public:
  TMemoryStream() = default;
  explicit TMemoryStream(std::int64_t InitialSize);
  TMemoryStream(const TMemoryStream&) = delete;
  TMemoryStream& operator=(const TMemoryStream&) = delete;
  ~TMemoryStream() override;

  std::int64_t Read(void* Buffer, std::int64_t Count) override;
  // Like Read, but the bytes stay where they stand: Data is set to the first of them.
  std::int64_t ReadInPlace(const std::uint8_t*& Data, std::int64_t Count);
  std::int64_t Write(const void* Buffer, std::int64_t Count) override;
  // Like Write of Count > 0 bytes, but returns where the caller is to put them; that place holds
  // until the next change of size.
  std::uint8_t* WriteInPlace(std::int64_t Count);
  std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;
  std::int64_t Size() override { return FSize; }
  void SetSize(std::int64_t NewSize) override;

  std::uint8_t* Memory() { return FMemory; }
  const std::uint8_t* Memory() const { return FMemory; }
  std::int64_t ContentSize() const { return FSize; }
  std::int64_t CurrentPosition() const { return FPosition; }
  // Zeroes the content, then size and position 0.
  void Clear();
  void Swap(TMemoryStream& Other) noexcept;
  // Makes room for Capacity bytes without changing size or content.
  void Reserve(std::int64_t Capacity);

 private:
  std::uint8_t* FMemory = nullptr;
  std::int64_t FSize = 0;
  std::int64_t FCapacity = 0;
  std::int64_t FPosition = 0;
};
