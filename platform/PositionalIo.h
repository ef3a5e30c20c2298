#pragma once
#include <cstdint>

#include "platform/IoResult.h"

namespace platform {

// Reads and writes at a given offset of an open descriptor, so that several threads may share one
// descriptor. Interrupted and partial transfers are carried on. The position stays on POSIX; on
// Windows it ends after the transfer, so sharers use offsets only. Each call returns its error,
// 0 on success.

// Up to Count bytes from Offset; fewer only at the end of the file or with an error.
TIoResult ReadAt(int Handle, void* Buffer, std::int64_t Count, std::int64_t Offset);
// All Count bytes at Offset; fewer only with an error.
TIoResult WriteAllAt(int Handle, const void* Buffer, std::int64_t Count, std::int64_t Offset);
// Starts bringing Count bytes from Offset (0: to the end) to the disk, so that a later SyncData
// has little left to do; may wait for the disk's queue. Does nothing where the system cannot.
void StartWriteBack(int Handle, std::int64_t Offset, std::int64_t Count);
// Brings the data written so far to the disk.
int SyncData(int Handle);
// Sets the file's size.
int SetHandleSize(int Handle, std::int64_t NewSize);
// The file's current size.
TIoResult HandleSize(int Handle);

}  // namespace platform
