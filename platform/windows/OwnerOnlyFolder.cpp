#include "platform/windows/OwnerOnlyFolder.h"

#include <windows.h>
// After windows.h:
#include <aclapi.h>
#include <sddl.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/windows/UserSid.h"
#include "platform/windows/Win32Error.h"

namespace platform {
namespace {

// "O:<user>D:P(A;OICI;FA;;;<user>)": the user owns it; one entry, inherited by files and folders.
std::wstring OwnerOnlyRules(PSID User) {
  wchar_t* Text = nullptr;
  if (!ConvertSidToStringSidW(User, &Text)) return {};
  const std::wstring Sid = Text;
  LocalFree(Text);
  return L"O:" + Sid + L"D:P(A;OICI;FA;;;" + Sid + L")";
}

bool GrantsTheUserAlone(const ACL* Dacl, PSID User) {
  if (Dacl == nullptr || Dacl->AceCount == 0) return false;
  for (DWORD Index = 0; Index < Dacl->AceCount; ++Index) {
    void* Entry = nullptr;
    if (!GetAce(const_cast<ACL*>(Dacl), Index, &Entry)) return false;
    const auto* Allowed = static_cast<const ACCESS_ALLOWED_ACE*>(Entry);
    if (Allowed->Header.AceType != ACCESS_ALLOWED_ACE_TYPE || !EqualSid(const_cast<DWORD*>(&Allowed->SidStart), User))
      return false;
  }
  return true;
}

}  // namespace

int CreateOwnerOnlyFolder(const std::filesystem::path& Path) {
  std::vector<unsigned char> User = UserSid();
  if (User.empty()) return EACCES;
  PSECURITY_DESCRIPTOR Rules = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(OwnerOnlyRules(User.data()).c_str(), SDDL_REVISION_1,
                                                            &Rules, nullptr))
    return ErrnoFromLastError();
  SECURITY_ATTRIBUTES Security{sizeof Security, Rules, FALSE};
  const int Error = CreateDirectoryW(Path.c_str(), &Security) ? 0 : ErrnoFromLastError();
  LocalFree(Rules);
  return Error;
}

bool IsOwnerOnlyFolder(const std::filesystem::path& Path) {
  std::vector<unsigned char> User = UserSid();
  if (User.empty()) return false;
  const HANDLE Folder = CreateFileW(Path.c_str(), READ_CONTROL | FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (Folder == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION Info{};
  PSID Owner = nullptr;
  PACL Dacl = nullptr;
  PSECURITY_DESCRIPTOR Rules = nullptr;
  SECURITY_DESCRIPTOR_CONTROL Control = 0;
  DWORD Revision = 0;
  const bool Result = GetFileInformationByHandle(Folder, &Info) && (Info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                      !(Info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
                      GetSecurityInfo(Folder, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                                      &Owner, nullptr, &Dacl, nullptr, &Rules) == ERROR_SUCCESS &&
                      GetSecurityDescriptorControl(Rules, &Control, &Revision) && (Control & SE_DACL_PROTECTED) &&
                      EqualSid(Owner, User.data()) && GrantsTheUserAlone(Dacl, User.data());
  LocalFree(Rules);
  CloseHandle(Folder);
  return Result;
}

}  // namespace platform
