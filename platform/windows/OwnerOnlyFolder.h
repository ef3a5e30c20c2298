#pragma once
#include <filesystem>

namespace platform {

// A folder that only the user may open: owned by the user, with a protected access list (nothing
// inherited) that grants the user alone full access, handed on to everything created inside.
// 0, or the errno value (EEXIST when the name is taken).
int CreateOwnerOnlyFolder(const std::filesystem::path& Path);
// True when Path is a folder itself, not a link to one, that the user owns and no one else may
// open (but the system and the administrators).
bool IsOwnerOnlyFolder(const std::filesystem::path& Path);

}  // namespace platform
