/*
 * Makes private folders, looks at their rights and names while they live, and checks from outside
 * that they are gone once their scope ends. Tests of removal therefore copy the path into a
 * variable declared before the inner block, since the folder object no longer exists when the
 * check runs. Rights are read back from the system: as a mode on POSIX, and on Windows as SDDL
 * text that one helper fetches and another cuts into grants.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>
#ifdef _WIN32
#include <windows.h>
// After windows.h:
#include <aclapi.h>
#include <sddl.h>
#else
#include <sys/stat.h>
#endif

#include "platform/PrivateTempFolder.h"
#include "platform/Utf16.h"
#include "support/FileBytes.h"
#include "support/FileLinks.h"
#include "support/Wine.h"

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32
// The owner and access list of Path as SDDL text, the user's SID written "U".
std::wstring Security(const fs::path& Path) {
  HANDLE Token = nullptr;
  OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &Token);
  unsigned char Buffer[256];
  DWORD Size = 0;
  // A TOKEN_USER with the longest possible SID (68 bytes) fits in 256 bytes. The SID pointer in it
  // leads back into Buffer, so it stays usable after the token is closed.
  GetTokenInformation(Token, TokenUser, Buffer, sizeof Buffer, &Size);
  CloseHandle(Token);
  wchar_t* UserText = nullptr;
  ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(Buffer)->User.Sid, &UserText);
  const std::wstring User = UserText;
  LocalFree(UserText);
  PSECURITY_DESCRIPTOR Rules = nullptr;
  wchar_t* Text = nullptr;
  // The text returned on failure does not start with "O:UD:", so ExpectOwnerOnly fails and shows
  // it.
  if (GetNamedSecurityInfoW(Path.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                            nullptr, nullptr, nullptr, nullptr, &Rules) != ERROR_SUCCESS ||
      !ConvertSecurityDescriptorToStringSecurityDescriptorW(
          Rules, SDDL_REVISION_1, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &Text, nullptr))
    return L"unreadable";
  std::wstring Result = Text;
  LocalFree(Text);
  LocalFree(Rules);
  // Ends because the "U" put in never contains the SID searched for.
  for (std::size_t At; (At = Result.find(User)) != std::wstring::npos;) Result.replace(At, User.size(), L"U");
  return Result;
}
#endif

#ifdef _WIN32
// Whom the entries of an SDDL access list grant something, with how ("OICI": inherited by files
// and folders inside), such as "U OICI".
std::set<std::wstring> Grants(const std::wstring& Sddl) {
  std::set<std::wstring> Result;
  for (std::size_t Open = Sddl.find(L"(A;"); Open != std::wstring::npos; Open = Sddl.find(L"(A;", Open + 1)) {
    // For "(A;OICI;FA;;;U)" Entry is "OICI;FA;;;U": the flags stand before its first semicolon and
    // the trustee after its last, giving "U OICI". Deny entries begin "(D;" and are not collected.
    const std::wstring Entry = Sddl.substr(Open + 3, Sddl.find(L')', Open) - Open - 3);
    const std::wstring Flags = Entry.substr(0, Entry.find(L';'));
    Result.insert(Entry.substr(Entry.rfind(L';') + 1) + L" " + Flags);
  }
  return Result;
}
#endif

// Folders and files inside are the user's alone: mode 0700 on POSIX; on Windows the user owns the
// folder, its access list grants the user (and the system, as wine adds) and is handed on, and
// files inside get no other entries.
void ExpectOwnerOnly(const fs::path& Folder) {
#ifdef _WIN32
  const std::wstring Rules = Security(Folder);
  // No group was asked for, so the access list "D:" follows the owner directly.
  EXPECT_TRUE(Rules.starts_with(L"O:UD:")) << Rules;
  std::set<std::wstring> Granted = Grants(Rules);
  Granted.erase(L"SY OICI");
  EXPECT_EQ(Granted, std::set<std::wstring>{L"U OICI"}) << Rules;
  // The skip returns from this helper only; its caller would go on with whatever follows the call.
  if (RunsOnWine()) {
    GTEST_SKIP() << "wine gives files access lists after their POSIX modes, and inherits none";
  }
  filebytes::WriteFile(Folder / "inside", "x");
  Granted = Grants(Security(Folder / "inside"));
  Granted.erase(L"SY ID");
  // "ID" marks an entry as inherited, so this also shows that the file's rights come from the
  // folder.
  EXPECT_EQ(Granted, std::set<std::wstring>{L"U ID"}) << Security(Folder / "inside");
#else
  struct stat Status {};
  // lstat does not follow a link, so a link to a folder would fail the S_ISDIR check. The mask
  // 07777 covers the set-id and sticky bits too.
  ASSERT_EQ(::lstat(Folder.c_str(), &Status), 0);
  EXPECT_TRUE(S_ISDIR(Status.st_mode));
  EXPECT_EQ(Status.st_mode & 07777, 0700u);
#endif
}

}  // namespace

TEST(PrivateTempFolder, IsOwnerOnlyUnpredictableAndNamedWithTrailingDelimiter) {
  const platform::PrivateTempFolder First;
  const platform::PrivateTempFolder Second;
  // Appending "x" and taking the parent drops a trailing separator: "/tmp" and "/tmp/" both give
  // "/tmp".
  EXPECT_EQ(First.Path().parent_path(), (fs::temp_directory_path() / "x").parent_path());
  EXPECT_NE(First.Path(), Second.Path());
  EXPECT_TRUE(fs::is_directory(First.Path()));
  EXPECT_EQ(First.PathText(), platform::FromPath(First.Path()) + char16_t{fs::path::preferred_separator});
  ExpectOwnerOnly(First.Path());
}

TEST(PrivateTempFolder, RemovesEverythingInsideEvenWhatIsReadOnly) {
  fs::path Inside;
  {
    const platform::PrivateTempFolder Folder;
    Inside = Folder.Path();
    fs::create_directories(Inside / "sub" / "deeper");
    filebytes::WriteFile(Inside / "sub" / "deeper" / "file.bin", "data");
    filebytes::WriteFile(Inside / "sub" / "kept.bin", "data");
    fs::permissions(Inside / "sub" / "kept.bin", fs::perms::owner_read);  // Windows: the read-only attribute
  }
  EXPECT_FALSE(fs::exists(Inside));
}

TEST(PrivateTempFolder, RemovesLinksInsideButNothingTheyPointTo) {
  const platform::PrivateTempFolder Outside;
  const fs::path Kept = Outside.Path() / "kept.txt";
  filebytes::WriteFile(Kept, "kept");
  fs::path Inside;
  {
    const platform::PrivateTempFolder Folder(Outside.Path());
    Inside = Folder.Path();
    if (!filelinks::MakeLink(Kept, Inside / "link")) GTEST_SKIP() << filelinks::NoLinks;
    // This link leads to the folder that holds both kept.txt and the folder being removed, so a
    // removal that followed it would delete kept.txt.
    ASSERT_TRUE(filelinks::MakeLink(Outside.Path(), Inside / "dirlink", true));
  }
  EXPECT_FALSE(fs::exists(Inside));
  EXPECT_TRUE(fs::exists(Kept));
}

TEST(PrivateTempFolder, IsRemovedWhenAnExceptionLeavesTheScope) {
  fs::path Inside;
  EXPECT_THROW(
      {
        const platform::PrivateTempFolder Folder;
        Inside = Folder.Path();
        filebytes::WriteFile(Inside / "partial", "x");
        throw std::runtime_error("failed");
      },
      std::runtime_error);
  // std::system_error is a std::runtime_error, so a constructor that failed would satisfy
  // EXPECT_THROW as well. Inside would then be empty, and the check for a missing path would prove
  // nothing.
  EXPECT_FALSE(Inside.empty());
  EXPECT_FALSE(fs::exists(Inside));
}

TEST(PrivateTempFolder, MissingParentThrows) {
  const platform::PrivateTempFolder Base;
  EXPECT_THROW(platform::PrivateTempFolder(Base.Path() / "missing"), std::system_error);
}
