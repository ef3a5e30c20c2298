#include "platform/NameLength.h"

#include <windows.h>

#include <string_view>

namespace platform {
namespace {

// NTFS, FAT32 and exFAT take names of up to 255 UTF-16 code units.
constexpr std::size_t CommonNameLength = 255;
// The longest path the system takes at all, as a "\\?\" path or where long paths are enabled.
constexpr std::size_t LongPathLength = 32767;

// The longest file name the folder's file system takes; the common limit where it cannot tell.
std::size_t MaxNameLength(const std::filesystem::path& Folder) {
  wchar_t Volume[MAX_PATH + 1];
  DWORD Length = 0;
  if (GetVolumePathNameW(Folder.empty() ? L"." : Folder.c_str(), Volume, MAX_PATH + 1) &&
      GetVolumeInformationW(Volume, nullptr, 0, nullptr, &Length, nullptr, nullptr, 0) && Length > 0)
    return Length;
  return CommonNameLength;
}

// Windows 10 1607 and later lift MAX_PATH for a program whose manifest is longPathAware while
// the system's LongPathsEnabled is set.
bool LongPathsEnabled() {
  using TEnabled = BOOLEAN(WINAPI*)();
  const FARPROC Query = GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlAreLongPathsEnabled");
  return Query != nullptr && reinterpret_cast<TEnabled>(reinterpret_cast<void (*)()>(Query))();
}

// The limit of the whole path: MAX_PATH with its closing null, counted on the full path the
// system makes of a relative one, unless the path is a "\\?\" one or long paths are enabled.
bool IsPathTooLong(const std::filesystem::path& Name) {
  const std::wstring_view Text = Name.native();
  if (Text.starts_with(L"\\\\?\\") || LongPathsEnabled()) return Text.size() >= LongPathLength;
  const DWORD Full = GetFullPathNameW(Name.c_str(), 0, nullptr, nullptr);
  return Text.size() >= MAX_PATH || Full > MAX_PATH;
}

}  // namespace

bool IsNameTooLong(const std::filesystem::path& Name) {
  if (IsPathTooLong(Name)) return true;
  std::filesystem::path Folder;
  for (const std::filesystem::path& Part : Name) {
    if (Part.native().size() > MaxNameLength(Folder)) return true;
    Folder /= Part;
  }
  return false;
}

}  // namespace platform
