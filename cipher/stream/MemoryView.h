#pragma once
#include <cstdint>

#include "cipher/stream/Stream.h"

// Read-only stream over memory that someone else owns and keeps alive; writing and resizing are
// refused.
class TMemoryView final : public TStream {
 public:
  TMemoryView(const void* Memory, std::int64_t Size) : FMemory(static_cast<const std::uint8_t*>(Memory)), FSize(Size) {}

  std::int64_t Read(void* Buffer, std::int64_t Count) override;
  std::int64_t Write(const void*, std::int64_t) override { return 0; }
  std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;
  std::int64_t Size() override { return FSize; }
  void SetSize(std::int64_t NewSize) override;

  const std::uint8_t* Memory() const { return FMemory; }
  std::int64_t ContentSize() const { return FSize; }

 private:
  const std::uint8_t* FMemory;
  std::int64_t FSize;
  std::int64_t FPosition = 0;
};
