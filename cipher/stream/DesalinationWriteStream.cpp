/*
 * Spends a count of bytes to drop across successive writes and hands the rest to the target.
 */
#include "cipher/stream/DesalinationWriteStream.h"

#include <algorithm>

std::int64_t TDesalinationWriteStream::Write(const void* Buffer, std::int64_t Count) {
  if (Count <= 0) return 0;
  // With 16 to drop, two writes of 10 bytes drop 10 and then 6, and the second passes 4 on.
  const std::int64_t Salt = std::min<std::int64_t>(FSaltVolume, Count);
  FSaltVolume -= static_cast<int>(Salt);
  if (Salt < Count && FFreshwaterStream != nullptr)
    FFreshwaterStream->WriteBuffer(static_cast<const std::uint8_t*>(Buffer) + Salt, Count - Salt);
  return Count;
}

std::int64_t TDesalinationWriteStream::Seek(std::int64_t Offset, TSeekOrigin Origin) {
  return FFreshwaterStream != nullptr ? FFreshwaterStream->Seek(Offset, Origin) : 0;
}
