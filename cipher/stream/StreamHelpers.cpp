/*
 * Copies, clones, XORs and clears memory streams; cloning builds on CopyMemoryStream and then
 * restores the read position.
 */
#include "cipher/stream/StreamHelpers.h"

#include <algorithm>
#include <cstring>

void WipeStream(TMemoryStream& Stream) { Stream.Clear(); }

void XORStreams(TMemoryStream& Target, const TMemoryStream& Source) {
  // With 5 bytes in Target and 3 in Source, only Target's first 3 change.
  const std::int64_t Count = std::min(Target.ContentSize(), Source.ContentSize());
  std::uint8_t* Out = Target.Memory();
  const std::uint8_t* In = Source.Memory();
  for (std::int64_t i = 0; i < Count; ++i) Out[i] ^= In[i];
}

void CopyMemoryStream(TMemoryStream& Target, const TMemoryStream& Source) {
  Target.SetSize(Source.ContentSize());
  // memcpy needs valid pointers even for zero bytes, so an empty Source skips it.
  if (Source.ContentSize() > 0)
    std::memcpy(Target.Memory(), Source.Memory(), static_cast<std::size_t>(Source.ContentSize()));
  Target.SetPosition(0);
}

std::unique_ptr<TMemoryStream> CloneMemoryStream(const TMemoryStream& Source) {
  auto Result = std::make_unique<TMemoryStream>();
  CopyMemoryStream(*Result, Source);
  Result->SetPosition(Source.CurrentPosition());
  return Result;
}
