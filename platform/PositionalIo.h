#pragma once
#include <cstdint>

namespace platform {

// Reads and writes at a given offset of an open descriptor, so that several threads may share one
// descriptor. Interrupted and partial transfers are carried on. The position stays on POSIX; on
// Windows it ends after the transfer, so sharers use offsets only.

// Up to Count bytes from Offset; fewer only at the end of the file. -1 on failure (errno tells why).
std::int64_t ReadAt(int Handle, void* Buffer, std::int64_t Count, std::int64_t Offset);
// All Count bytes at Offset: 0, or the error.
int WriteAllAt(int Handle, const void* Buffer, std::int64_t Count, std::int64_t Offset);
// Starts bringing Count bytes from Offset (0: to the end) to the disk, so that a later SyncData
// has little left to do; may wait for the disk's queue. Does nothing where the system cannot.
void StartWriteBack(int Handle, std::int64_t Offset, std::int64_t Count);
// Brings the data written so far to the disk: 0, or the error.
int SyncData(int Handle);
// Sets the file's size; false on failure (errno tells why).
bool SetHandleSize(int Handle, std::int64_t NewSize);
// The file's current size; -1 on failure (errno tells why).
std::int64_t HandleSize(int Handle);

}  // namespace platform
