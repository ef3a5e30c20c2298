#pragma once
#include <memory>

#include "cipher/stream/MemoryStream.h"

// Zeroes the content, then size 0.
void WipeStream(TMemoryStream& Stream);
// XORs Source's content into Target's over the shorter length.
void XORStreams(TMemoryStream& Target, const TMemoryStream& Source);
// A new stream with Source's content and position.
std::unique_ptr<TMemoryStream> CloneMemoryStream(const TMemoryStream& Source);
// Target := Source's content; Target's position 0.
void CopyMemoryStream(TMemoryStream& Target, const TMemoryStream& Source);
