#include "platform/NameClaim.h"

#include <io.h>
#include <windows.h>
// After windows.h:
#include <sddl.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

#include "platform/FileLock.h"
#include "platform/windows/FileInformation.h"
#include "platform/windows/OwnerOnlyFolder.h"
#include "platform/windows/UserSid.h"
#include "platform/windows/Win32Error.h"
#include "platform/windows/Win32Handle.h"

namespace platform {
namespace {

constexpr int MaxClaimAttempts = 200;

// The user's folder of claims, made owner-only when missing; empty when it cannot be used (it
// cannot be made, or something that is not such a folder has its name).
std::filesystem::path ClaimFolder() {
  const std::filesystem::path Folder = ClaimFolderName();
  if (Folder.empty()) return {};
  CreateOwnerOnlyFolder(Folder);
  return IsOwnerOnlyFolder(Folder) ? Folder : std::filesystem::path();
}

// A failure to open a lock file that is tried again: its folder is missing or on its way out, as
// it is for a moment after another claimant's last claim took it away, or the file is.
bool IsGoing(DWORD Code) {
  return Code == ERROR_FILE_NOT_FOUND || Code == ERROR_PATH_NOT_FOUND || Code == ERROR_ACCESS_DENIED;
}

// The name as NTFS compares names: upper case by the invariant locale's table.
std::wstring UpperCase(const std::wstring& Name) {
  std::wstring Upper(Name.size(), L'\0');
  const int Length = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, Name.data(), static_cast<int>(Name.size()),
                                   Upper.data(), static_cast<int>(Upper.size()), nullptr, nullptr, 0);
  return Length == static_cast<int>(Name.size()) ? Upper : Name;
}

// The lock file's name for a name: its folder by volume and file index, the file name by the
// hash of its upper case; empty when the folder cannot be looked at.
std::wstring LockNameOf(const std::filesystem::path& Name) {
  const std::filesystem::path Parent = Name.parent_path();
  BY_HANDLE_FILE_INFORMATION Info{};
  if (!FileInformationOf(Parent.empty() ? std::filesystem::path(L".") : Parent, Info)) return {};
  std::uint64_t Hash = 14695981039346656037ull;  // FNV-1a over the UTF-16 code units
  for (const wchar_t Unit : UpperCase(Name.filename().native()))
    Hash = (Hash ^ static_cast<std::uint16_t>(Unit)) * 1099511628211ull;
  wchar_t Text[80];
  std::swprintf(Text, 80, L"%08lx-%08lx%08lx-%016llx.lock", Info.dwVolumeSerialNumber, Info.nFileIndexHigh,
                Info.nFileIndexLow, static_cast<unsigned long long>(Hash));
  return Text;
}

bool IsDeletePending(HANDLE File) {
  FILE_STANDARD_INFO Info{};
  return GetFileInformationByHandleEx(File, FileStandardInfo, &Info, sizeof Info) && Info.DeletePending;
}

}  // namespace

std::filesystem::path ClaimFolderName() {
  std::error_code Error;
  const std::filesystem::path Base = std::filesystem::temp_directory_path(Error);
  std::vector<unsigned char> User = UserSid();
  wchar_t* Sid = nullptr;
  if (Base.empty() || User.empty() || !ConvertSidToStringSidW(User.data(), &Sid)) return {};
  const std::filesystem::path Folder = Base / (std::wstring(L"sealwise-claims-") + Sid);
  LocalFree(Sid);
  return Folder;
}

NameClaim::~NameClaim() { Release(); }

// Each claimant opens the lock file sharing everything and marked for deletion on close, and
// locks it with LockFileEx: a claim ends when its handle closes, even when the process dies, and
// the file goes with the last handle.
int NameClaim::Claim(const std::filesystem::path& Name) {
  Release();
  const std::wstring LockName = LockNameOf(Name);
  if (LockName.empty()) return ErrnoFromLastError();
  int Refusal = EBUSY;
  for (int Attempt = 0; Attempt < MaxClaimAttempts; ++Attempt) {
    // The folder can be unusable for a moment: while another claimant's last claim takes it away,
    // or another makes it again. Only one that stays so refuses the claim.
    const std::filesystem::path Folder = ClaimFolder();
    Refusal = Folder.empty() ? ENOLCK : EBUSY;
    if (Folder.empty()) {
      Sleep(1);
      continue;
    }
    const std::filesystem::path Lock = Folder / LockName;
    const HANDLE File = CreateFileW(Lock.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (File == INVALID_HANDLE_VALUE) {
      const DWORD Code = GetLastError();
      if (!IsGoing(Code)) return ErrnoFromWin32(Code);
      Sleep(1);
      continue;
    }
    const int Handle = DescriptorOf(File);
    if (Handle < 0) return EMFILE;
    const int Error = LockFile(Handle, LockKind::Exclusive);
    // A holder that gave up the claim meanwhile left the file this one locked to be deleted.
    if (Error == 0 && !IsDeletePending(File)) {
      FHandle = Handle;
      FLockFile = Lock;
      return 0;
    }
    ::_close(Handle);
    if (Error != 0) return Error;
  }
  return Refusal;
}

void NameClaim::Release() noexcept {
  if (FHandle < 0) return;
  // Closing deletes the lock file once no other claimant has it open; the folder goes with its
  // last claim.
  ::_close(FHandle);
  RemoveDirectoryW(FLockFile.parent_path().c_str());
  FHandle = -1;
  FLockFile.clear();
}

}  // namespace platform
