#pragma once

namespace platform {

enum class LockKind { Shared, Exclusive };

// Takes the advisory lock of an open file without waiting: 0, EBUSY when another holder
// conflicts, else the error.
int LockFile(int Handle, LockKind Kind);

}  // namespace platform
