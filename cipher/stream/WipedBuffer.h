#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

// Memory for secrets, left untouched when allocated, so that pages never used cost nothing, and
// zeroed when released as far as it was used.
class TWipedBuffer {
 public:
  TWipedBuffer() = default;
  explicit TWipedBuffer(std::size_t Size) : FData(new std::uint8_t[Size]), FSize(Size) {}
  TWipedBuffer(TWipedBuffer&& Other) noexcept;
  TWipedBuffer& operator=(TWipedBuffer&& Other) noexcept;
  ~TWipedBuffer() { Wipe(); }

  std::uint8_t* Data() const { return FData.get(); }
  std::size_t Size() const { return FSize; }
  // Bytes from the start on were written: they are zeroed at the end.
  void Used(std::size_t Count) {
    if (Count > FUsed) FUsed = Count < FSize ? Count : FSize;
  }

 private:
  void Wipe() noexcept;

  std::unique_ptr<std::uint8_t[]> FData;
  std::size_t FSize = 0;
  std::size_t FUsed = 0;
};
