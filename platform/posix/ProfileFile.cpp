/*
 * Forwards the writing of one key's value and the reading of a section to the emulation functions,
 * with arguments and results passed on unchanged.
 */
#include "platform/ProfileFile.h"

#include "platform/ProfileFileEmulation.h"

namespace platform {

bool WriteProfileString(const std::filesystem::path& FileName, std::u16string_view Section, std::u16string_view Key,
                        std::u16string_view Value) {
  return EmulatedWriteProfileString(FileName, Section, Key, Value);
}

ProfileLines ReadProfileSection(const std::filesystem::path& FileName, std::u16string_view Section) {
  return EmulatedReadProfileSection(FileName, Section);
}

}  // namespace platform
