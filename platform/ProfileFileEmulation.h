#pragma once
#include <filesystem>
#include <string_view>

#include "platform/ProfileFile.h"

namespace platform {

// The profile-file service of ProfileFile.h done by this program itself, as WriteProfileString
// and ReadProfileSection describe it: the service of systems without one, and on Windows the
// model that the tests hold against the system's own.
bool EmulatedWriteProfileString(const std::filesystem::path& FileName, std::u16string_view Section,
                                std::u16string_view Key, std::u16string_view Value);
ProfileLines EmulatedReadProfileSection(const std::filesystem::path& FileName, std::u16string_view Section);

}  // namespace platform
