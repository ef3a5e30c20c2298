#pragma once
#include <filesystem>
#include <string_view>

// The locked work files of this program (named temporaries, private folders) and the removal of
// those that a process left when it died. A work file is locked (LockFile, exclusive) by its
// creator from just after its creation until it is gone; the lock dies with the process.
namespace platform::posix {

enum class LeftoverKind { File, Folder };

// Opens a file or folder of the user to hold its lock: for reading, or for writing when it may
// only be written; O_NOFOLLOW. -1 with errno on failure.
int OpenToLock(int FolderHandle, const char* Name, LeftoverKind Kind);

// Whether Handle is still the file or folder at Name (its creator locks it and then looks, so that
// one removed in between as a leftover is not used).
bool IsStillNamed(int Handle, const std::filesystem::path& Name);

// Removes from Folder every entry of the kind asked whose name Matches accepts and that is a
// leftover: owned by the user, on the folder's own file system (no mount point), its lock free,
// and not one that its creator has only just made and not yet locked (empty, and modified within
// the last minute). Errors are ignored: what cannot be looked at is left alone.
void RemoveLeftovers(const std::filesystem::path& Folder, LeftoverKind Kind, bool (*Matches)(std::string_view Name));

}  // namespace platform::posix
