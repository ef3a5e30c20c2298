#include "platform/NameLimits.h"

#include <windows.h>

#include <string_view>

namespace platform {
namespace {

// NTFS, FAT32 and exFAT take names of up to 255 UTF-16 code units.
constexpr std::size_t CommonNameLength = 255;
// The longest path the system takes at all, as a "\\?\" path or where long paths are enabled.
constexpr std::size_t LongPathLength = 32767;

// Windows 10 1607 and later lift MAX_PATH for a program whose manifest is longPathAware while
// the system's LongPathsEnabled is set.
bool LongPathsEnabled() {
  using TEnabled = BOOLEAN(WINAPI*)();
  const FARPROC Query = GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlAreLongPathsEnabled");
  return Query != nullptr && reinterpret_cast<TEnabled>(reinterpret_cast<void (*)()>(Query))();
}

}  // namespace

// The limit of the whole path: MAX_PATH with its closing null, counted on the full path the
// system makes of a relative one, unless the path is a "\\?\" one or long paths are enabled.
bool IsPathTooLong(const std::filesystem::path& Name) {
  const std::wstring_view Text = Name.native();
  if (Text.starts_with(L"\\\\?\\") || LongPathsEnabled()) return Text.size() >= LongPathLength;
  const DWORD Full = GetFullPathNameW(Name.c_str(), 0, nullptr, nullptr);
  return Text.size() >= MAX_PATH || Full > MAX_PATH;
}

std::size_t MaxNameLength(const std::filesystem::path& Folder) {
  wchar_t Volume[MAX_PATH + 1];
  DWORD Length = 0;
  if (GetVolumePathNameW(Folder.empty() ? L"." : Folder.c_str(), Volume, MAX_PATH + 1) &&
      GetVolumeInformationW(Volume, nullptr, 0, nullptr, &Length, nullptr, nullptr, 0) && Length > 0)
    return Length;
  return CommonNameLength;
}

}  // namespace platform
