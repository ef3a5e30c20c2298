#pragma once
// What files a running process holds open.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <system_error>

// Whether the process has written into a file in Folder other than Input, named or not;
// tolerates descriptors that close while it looks.
inline bool IsWritingInto(pid_t Pid, const std::filesystem::path& Folder, const std::filesystem::path& Input) {
  namespace fs = std::filesystem;
  std::error_code Error;
  for (const auto& Entry : fs::directory_iterator("/proc/" + std::to_string(Pid) + "/fd", Error)) {
    const fs::path Target = fs::read_symlink(Entry.path(), Error);
    if (Error || Target == Input || !Target.string().starts_with(Folder.string() + "/")) continue;
    if (fs::is_regular_file(Entry.path(), Error) && fs::file_size(Entry.path(), Error) > 0 && !Error) return true;
  }
  return false;
}
