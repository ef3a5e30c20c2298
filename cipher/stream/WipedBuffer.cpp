/*
 * Moves and wipes a buffer of secrets, leaving a moved-from buffer empty so that its destructor
 * wipes nothing.
 */
#include "cipher/stream/WipedBuffer.h"

#include <utility>

#include "platform/SecureZero.h"

TWipedBuffer::TWipedBuffer(TWipedBuffer&& Other) noexcept
    : FData(std::move(Other.FData)), FSize(std::exchange(Other.FSize, 0)), FUsed(std::exchange(Other.FUsed, 0)) {}

TWipedBuffer& TWipedBuffer::operator=(TWipedBuffer&& Other) noexcept {
  if (this != &Other) {
    // Must precede the move, which frees the old memory.
    Wipe();
    FData = std::move(Other.FData);
    FSize = std::exchange(Other.FSize, 0);
    FUsed = std::exchange(Other.FUsed, 0);
  }
  return *this;
}

void TWipedBuffer::Wipe() noexcept {
  if (FData) platform::SecureZero(FData.get(), FUsed);
  FUsed = 0;
}
