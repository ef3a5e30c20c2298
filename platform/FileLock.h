#pragma once

namespace platform {

enum class LockKind { Shared, Exclusive };

// Takes the lock of an open file without waiting: 0, EBUSY when another holder conflicts, else the
// error. POSIX: the advisory flock. Windows: LockFileEx on the whole file, which also keeps other
// handles from reading (exclusive) or writing (shared) it.
int LockFile(int Handle, LockKind Kind);

}  // namespace platform
