/*
 * Creates folders that belong to one user alone, and tells whether an existing folder does.
 * Creation hands the owner and access list to CreateDirectoryW itself, so the folder never exists
 * with wider rights. The check puts all its questions to one open handle, so the answers concern
 * the same object even if the path is renamed meanwhile. Both take the user from UserSid and fail
 * when it is empty.
 */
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

// Whether the list lets no one but the user in, besides the system and the administrators, who
// may open anything anyway (wine lists the system beside the user).
bool GrantsNoOneElse(const ACL* Dacl, PSID User) {
  // A null list means no access control, so everyone gets in; a list without entries grants
  // nothing and passes.
  if (Dacl == nullptr) return false;
  for (DWORD Index = 0; Index < Dacl->AceCount; ++Index) {
    void* Entry = nullptr;
    if (!GetAce(const_cast<ACL*>(Dacl), Index, &Entry)) return false;
    const auto* Allowed = static_cast<ACCESS_ALLOWED_ACE*>(Entry);
    // A denial only takes rights away.
    if (Allowed->Header.AceType == ACCESS_DENIED_ACE_TYPE) continue;
    const PSID Whom = const_cast<DWORD*>(&Allowed->SidStart);
    // The type is tested first, because other kinds of entry may keep their SID at another offset.
    if (Allowed->Header.AceType != ACCESS_ALLOWED_ACE_TYPE ||
        !(EqualSid(Whom, User) || IsWellKnownSid(Whom, WinLocalSystemSid) ||
          IsWellKnownSid(Whom, WinBuiltinAdministratorsSid)))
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
  // The error is taken before LocalFree can change it.
  const int Error = CreateDirectoryW(Path.c_str(), &Security) ? 0 : ErrnoFromLastError();
  LocalFree(Rules);
  return Error;
}

bool IsOwnerOnlyFolder(const std::filesystem::path& Path) {
  std::vector<unsigned char> User = UserSid();
  if (User.empty()) return false;
  // Opening a folder needs FILE_FLAG_BACKUP_SEMANTICS; FILE_FLAG_OPEN_REPARSE_POINT opens a link
  // itself, so that its attributes give it away below.
  const HANDLE Folder = CreateFileW(Path.c_str(), READ_CONTROL | FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (Folder == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION Info{};
  PSID Owner = nullptr;
  PACL Dacl = nullptr;
  PSECURITY_DESCRIPTOR Rules = nullptr;
  const bool Result = GetFileInformationByHandle(Folder, &Info) && (Info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                      !(Info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
                      GetSecurityInfo(Folder, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                                      &Owner, nullptr, &Dacl, nullptr, &Rules) == ERROR_SUCCESS &&
                      EqualSid(Owner, User.data()) && GrantsNoOneElse(Dacl, User.data());
  // Owner and Dacl point into Rules, so it is freed only after the comparisons; LocalFree accepts
  // the null left by an earlier failed test.
  LocalFree(Rules);
  CloseHandle(Folder);
  return Result;
}

}  // namespace platform
