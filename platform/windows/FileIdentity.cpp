#include "platform/FileIdentity.h"

#include "platform/windows/FileInformation.h"

namespace platform {

// Volume serial number and file index; on ReFS the index is part of a 128-bit identifier.
bool IsSameFile(const std::filesystem::path& First, const std::filesystem::path& Second) {
  BY_HANDLE_FILE_INFORMATION FirstInfo{};
  BY_HANDLE_FILE_INFORMATION SecondInfo{};
  if (!FileInformationOf(First, FirstInfo) || !FileInformationOf(Second, SecondInfo)) return false;
  return FirstInfo.dwVolumeSerialNumber == SecondInfo.dwVolumeSerialNumber &&
         FirstInfo.nFileIndexHigh == SecondInfo.nFileIndexHigh && FirstInfo.nFileIndexLow == SecondInfo.nFileIndexLow;
}

}  // namespace platform
