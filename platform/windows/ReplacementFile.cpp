#include "platform/ReplacementFile.h"

#include <io.h>
#include <windows.h>
// After windows.h:
#include <aclapi.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/TemporaryName.h"
#include "platform/windows/Win32Error.h"
#include "platform/windows/Win32Handle.h"

// Windows has no unnamed files: the content is always a named file (hidden while it is one),
// opened with DELETE access and no sharing, and marked for deletion on close, so that it goes with
// its handle however the process ends. At Commit the mark is cleared and the open file is renamed
// over the target by its handle (FileRenameInfo, one rename on the volume); a process that dies
// just between the two leaves it under its temporary name. Both namings are alike.
// ReplaceFileW is not used: it opens the content anew by name, and wine's moves the old file
// aside before the new one takes its name and keeps no access list; the attributes and the
// access list that it would keep are copied here instead.

namespace platform {
namespace {

constexpr int MaxNameAttempts = 16;
// The attributes a replaced file hands on; a new file gets FILE_ATTRIBUTE_ARCHIVE, as on creation.
constexpr DWORD KeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

bool MarkForDeletion(HANDLE File, bool Delete) {
  FILE_DISPOSITION_INFO Disposition{static_cast<BOOLEAN>(Delete)};
  return SetFileInformationByHandle(File, FileDispositionInfo, &Disposition, sizeof Disposition);
}

bool SetAttributes(HANDLE File, DWORD Attributes) {
  FILE_BASIC_INFO Basic{};  // times of 0 stay as they are
  Basic.FileAttributes = Attributes != 0 ? Attributes : FILE_ATTRIBUTE_NORMAL;
  return SetFileInformationByHandle(File, FileBasicInfo, &Basic, sizeof Basic);
}

// Renames the open File to Name, over an existing file only when Replace.
bool RenameTo(HANDLE File, const std::filesystem::path& Name, bool Replace) {
  const std::wstring& Text = Name.native();
  const std::size_t Bytes = Text.size() * sizeof(wchar_t);
  std::vector<unsigned char> Buffer(sizeof(FILE_RENAME_INFO) + Bytes);
  auto* Rename = reinterpret_cast<FILE_RENAME_INFO*>(Buffer.data());
  Rename->ReplaceIfExists = Replace;
  Rename->FileNameLength = static_cast<DWORD>(Bytes);
  std::memcpy(Rename->FileName, Text.c_str(), Bytes);
  return SetFileInformationByHandle(File, FileRenameInfo, Rename, static_cast<DWORD>(Buffer.size()));
}

bool InheritsAny(ACL* Dacl) {
  for (DWORD Index = 0; Index < Dacl->AceCount; ++Index) {
    void* Entry = nullptr;
    if (GetAce(Dacl, Index, &Entry) && (static_cast<ACE_HEADER*>(Entry)->AceFlags & INHERITED_ACE)) return true;
  }
  return false;
}

// The access list of From for To; 0 where From has none to keep (a file system without them),
// else the error. A list that inherits from the folder goes on inheriting, so that its inherited
// entries come from there again; any other is set as it is (wine's lists, which it makes from
// POSIX modes, inherit nothing).
int CopyAccessList(HANDLE From, HANDLE To) {
  PACL Dacl = nullptr;
  PSECURITY_DESCRIPTOR Rules = nullptr;
  if (GetSecurityInfo(From, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &Dacl, nullptr, &Rules) !=
      ERROR_SUCCESS)
    return 0;
  SECURITY_DESCRIPTOR_CONTROL Control = 0;
  DWORD Revision = 0;
  DWORD Result = ERROR_SUCCESS;
  if (Dacl != nullptr && GetSecurityDescriptorControl(Rules, &Control, &Revision)) {
    const bool Inherits = !(Control & SE_DACL_PROTECTED) && InheritsAny(Dacl);
    const SECURITY_INFORMATION Which = DACL_SECURITY_INFORMATION | (Inherits ? UNPROTECTED_DACL_SECURITY_INFORMATION
                                                                             : PROTECTED_DACL_SECURITY_INFORMATION);
    Result = SetSecurityInfo(To, SE_FILE_OBJECT, Which, nullptr, nullptr, Dacl, nullptr);
  }
  LocalFree(Rules);
  return ErrnoFromWin32(Result);
}

// A followed link: the file it points to is replaced, in its own folder; Target becomes the
// path of the file that Handle has open.
void FollowTo(HANDLE Handle, std::filesystem::path& Target) {
  constexpr DWORD Form = FILE_NAME_NORMALIZED | VOLUME_NAME_DOS;
  std::wstring Final(GetFinalPathNameByHandleW(Handle, nullptr, 0, Form), L'\0');
  const DWORD Length = GetFinalPathNameByHandleW(Handle, Final.data(), static_cast<DWORD>(Final.size()), Form);
  if (Length > 0 && Length < Final.size()) Target = Final.substr(0, Length);
}

}  // namespace

// Held with read access and no sharing: every other opening that reads or writes it, in any
// program, meets a sharing violation (EBUSY) until Commit or Discard.
int ReplacementFile::HoldTarget(TargetLink Link) {
  const DWORD Flags = FILE_FLAG_BACKUP_SEMANTICS | (Link == TargetLink::Replace ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
  const HANDLE Lock = CreateFileW(FTarget.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, Flags, nullptr);
  if (Lock == INVALID_HANDLE_VALUE) {
    const int Error = ErrnoFromLastError();
    return Error == ENOENT ? 0 : Error;
  }
  FTargetLock = DescriptorOf(Lock);
  if (FTargetLock < 0) return errno;
  if (GetFileType(Lock) != FILE_TYPE_DISK) return ENODEV;
  BY_HANDLE_FILE_INFORMATION Info{};
  if (!GetFileInformationByHandle(Lock, &Info)) return ErrnoFromLastError();
  if (Info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return EISDIR;
  FReplaces = true;
  FFinalMode = Info.dwFileAttributes & KeptAttributes;
  if (Link == TargetLink::Follow) FollowTo(Lock, FTarget);
  return 0;
}

int ReplacementFile::CreateContent(TemporaryNaming) {
  const std::filesystem::path Folder = FolderOf(FTarget);
  for (int Attempt = 0; Attempt < MaxNameAttempts; ++Attempt) {
    const std::filesystem::path Name = TemporaryNameIn(Folder);
    const HANDLE File = CreateFileW(Name.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE | WRITE_DAC, 0, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (File == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS) continue;
    if (File == INVALID_HANDLE_VALUE) return ErrnoFromLastError();
    if (!MarkForDeletion(File, true)) {
      const int Error = ErrnoFromLastError();
      CloseHandle(File);
      DeleteFileW(Name.c_str());
      return Error;
    }
    const int Handle = DescriptorOf(File);
    if (Handle < 0) return errno;
    Adopt(Handle);
    FTemporary = Name;
    return 0;
  }
  return EEXIST;
}

// The replaced file's attributes and access list go to the content first; Windows has no call
// that brings a folder to disk, NTFS keeps the rename in its journal.
int ReplacementFile::Commit() {
  const HANDLE Content = HandleOf(Descriptor());
  int Error = FTargetLock >= 0 ? CopyAccessList(HandleOf(FTargetLock), Content) : 0;
  if (Error == 0 && !SetAttributes(Content, FReplaces ? FFinalMode : FILE_ATTRIBUTE_ARCHIVE))
    Error = ErrnoFromLastError();
  if (Error == 0 && !FlushFileBuffers(Content)) Error = ErrnoFromLastError();
  if (Error == 0) Error = GiveName();
  if (Error != 0) {
    Discard();
    FFailedStep = ReplacementStep::Name;
    return Error;
  }
  FTemporary.clear();
  Close();
  ReleaseTarget();
  return 0;
}

int ReplacementFile::GiveName() {
  const HANDLE Content = HandleOf(Descriptor());
  // Windows renames over no file that is open, so the hold ends here (a program that opens the
  // target in the moment before the rename makes it fail, and the target stays as it was); nor
  // does it rename a file marked for deletion.
  if (FTargetLock >= 0) ::_close(FTargetLock);
  FTargetLock = -1;
  if (!MarkForDeletion(Content, false)) return ErrnoFromLastError();
  return RenameTo(Content, FTarget, FReplaces) ? 0 : ErrnoFromLastError();
}

void ReplacementFile::Discard() noexcept {
  // Marked again in case a failed Commit cleared it; closing the handle removes the content.
  if (IsOpen()) MarkForDeletion(HandleOf(Descriptor()), true);
  FTemporary.clear();
  Close();
  ReleaseTarget();
}

void ReplacementFile::ReleaseTarget() noexcept {
  if (FTargetLock >= 0) ::_close(FTargetLock);
  FTargetLock = -1;
  FReplaces = false;
  FClaim.Release();
}

}  // namespace platform
