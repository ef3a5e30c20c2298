#pragma once
#include <filesystem>

#include "platform/FileHandle.h"

namespace platform {

enum class FileAccess {
  Read,       // existing file, read only
  ReadWrite,  // existing file, read and write
  Create,     // create, or empty an existing one; read and write
};

// A file held open so that readers share it and a writer holds it alone: with an advisory lock on
// POSIX (binding those who lock), with the share mode on Windows (binding every program). An
// opening that conflicts with a holder (in this or another process) fails with an in-use error
// (IsInUseError) instead of reading, changing or truncating the file.
class ExclusiveFile : public FileHandle {
 public:
  // 0 on success, else the error. A folder cannot be opened; a file that someone else
  // holds is neither opened nor changed.
  int Open(const std::filesystem::path& Path, FileAccess Access);
};

}  // namespace platform
