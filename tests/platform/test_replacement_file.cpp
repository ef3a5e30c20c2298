#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#ifdef _WIN32
#include <windows.h>
// After windows.h:
#include <aclapi.h>
#include <sddl.h>
#else
#include <sys/stat.h>
#endif

#include "platform/ExclusiveFile.h"
#include "platform/FileSize.h"
#include "platform/PrivateTempFolder.h"
#include "platform/ReplacementFile.h"
#ifndef _WIN32
#include "support/AsOtherUser.h"
#endif
#include "support/FileBytes.h"
#include "support/FileLinks.h"
#include "support/Wine.h"

namespace fs = std::filesystem;
using filebytes::ReadFile;
using filebytes::WriteFile;
using platform::ReplacementFile;
using platform::TargetLink;
using platform::TemporaryNaming;

namespace {

#ifdef _WIN32
constexpr bool Windows = true;
// Windows has no unnamed files; the content is named under both namings.
constexpr bool UnnamedFiles = false;

// A file's permissions: on POSIX its mode; on Windows its attributes and its access list.
struct TRights {
  std::string Mode;
  std::wstring AccessList;
  bool operator==(const TRights&) const = default;
};

// Wine keeps no access lists: it makes them from the POSIX modes of its files and back, losing
// entries on the way.
constexpr const char* WineKeepsNoAccessLists = "wine keeps no access lists, only what POSIX modes express";

TRights Rights(const fs::path& Path) {
  const DWORD Attributes = GetFileAttributesW(Path.c_str());
  PSECURITY_DESCRIPTOR Rules = nullptr;
  wchar_t* Text = nullptr;
  std::wstring List = L"unreadable";
  if (GetNamedSecurityInfoW(Path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, nullptr, nullptr,
                            &Rules) == ERROR_SUCCESS &&
      ConvertSecurityDescriptorToStringSecurityDescriptorW(Rules, SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &Text,
                                                           nullptr)) {
    List = Text;
    LocalFree(Text);
  }
  LocalFree(Rules);
  return {std::to_string(Attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)), List};
}

// Hidden, and readable by everyone beside its own entries.
void Restrict(const fs::path& Path) {
  SetFileAttributesW(Path.c_str(), FILE_ATTRIBUTE_HIDDEN);
  PSECURITY_DESCRIPTOR Rules = nullptr;
  ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;;FA;;;OW)(A;;FA;;;SY)(A;;FR;;;WD)", SDDL_REVISION_1,
                                                       &Rules, nullptr);
  SetFileSecurityW(Path.c_str(), DACL_SECURITY_INFORMATION, Rules);
  LocalFree(Rules);
}

// Windows has no umask; a new file gets the access list that the folder hands on.
struct TUmask {};
#else
constexpr bool Windows = false;
constexpr bool UnnamedFiles = true;

struct TRights {
  std::string Mode;
  bool operator==(const TRights&) const = default;
};

TRights Rights(const fs::path& Path) {
  return {std::to_string(static_cast<unsigned>(fs::status(Path).permissions() & fs::perms::all))};
}

void Restrict(const fs::path& Path) {
  fs::permissions(Path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
}

// A umask of 027 while it lives.
struct TUmask {
  TUmask() : FSaved(::umask(027)) {}
  ~TUmask() { ::umask(FSaved); }
  mode_t FSaved;
};
#endif

// The rights of Path are Expected; under wine only as far as it keeps them.
void ExpectRights(const fs::path& Path, const TRights& Expected) {
  const TRights Got = Rights(Path);
  EXPECT_EQ(Got.Mode, Expected.Mode);
#ifdef _WIN32
  if (RunsOnWine()) GTEST_SKIP() << WineKeepsNoAccessLists;
  EXPECT_EQ(Got.AccessList, Expected.AccessList);
#endif
}

class ReplacementFileTest : public ::testing::TestWithParam<TemporaryNaming> {
 protected:
  std::set<std::string> Names() const {
    std::set<std::string> Result;
    for (const auto& Entry : fs::directory_iterator(Folder.Path())) Result.insert(Entry.path().filename().string());
    return Result;
  }
  int Open(ReplacementFile& File, const fs::path& Name, TargetLink Link = TargetLink::Follow) const {
    return File.Open(Name, Link, GetParam());
  }
  static void Put(ReplacementFile& File, const std::string& Bytes) {
    ASSERT_EQ(File.Write(Bytes.data(), static_cast<std::int64_t>(Bytes.size())).Error, 0);
  }
  bool Unnamed() const { return UnnamedFiles && GetParam() == TemporaryNaming::UnnamedFirst; }

  platform::PrivateTempFolder Folder;
  const fs::path Target = Folder.Path() / "target";
};

TEST_P(ReplacementFileTest, TheOldFileStaysWholeUntilCommitAndKeepsItsPermissions) {
  WriteFile(Target, "old content");
  Restrict(Target);
  const TRights Restricted = Rights(Target);
  WriteFile(Folder.Path() / "plain", "");
  ASSERT_NE(Restricted, Rights(Folder.Path() / "plain"));
  fs::remove(Folder.Path() / "plain");
  ReplacementFile File;
  ASSERT_EQ(Open(File, Target), 0);
  Put(File, "new");
  // Windows: no one reads the held file (it is shared with no one), but its size is there to see.
  EXPECT_EQ(platform::FileSize(Target), 11);
  if (!Windows) {
    EXPECT_EQ(ReadFile(Target), "old content");
  }
  // An unnamed file has no name in the folder; a named one has.
  EXPECT_EQ(Names().size(), Unnamed() ? 1u : 2u);
  EXPECT_EQ(File.TemporaryName().empty(), Unnamed());
  ASSERT_EQ(File.Commit(), 0);
  EXPECT_EQ(ReadFile(Target), "new");
  EXPECT_EQ(Names(), std::set<std::string>{"target"});
  ExpectRights(Target, Restricted);
}

TEST_P(ReplacementFileTest, ANewFileGetsWhatAFileCreatedThereGetsAndADiscardLeavesNothing) {
  [[maybe_unused]] const TUmask Umask;
  {
    ReplacementFile File;
    ASSERT_EQ(Open(File, Target), 0);
    Put(File, "never seen");
  }
  EXPECT_TRUE(Names().empty());
  WriteFile(Folder.Path() / "plain", "");
  ReplacementFile File;
  ASSERT_EQ(Open(File, Target), 0);
  Put(File, "new");
  ASSERT_EQ(File.Commit(), 0);
  EXPECT_EQ(ReadFile(Target), "new");
  EXPECT_EQ(Names(), (std::set<std::string>{"plain", "target"}));
  ExpectRights(Target, Rights(Folder.Path() / "plain"));
}

TEST_P(ReplacementFileTest, ASecondWriterOrAReaderIsRefusedWhileTheFirstRuns) {
  WriteFile(Target, "old");
  {
    ReplacementFile First;
    ASSERT_EQ(Open(First, Target), 0);
    ReplacementFile Second;
    EXPECT_TRUE(platform::IsInUseError(Open(Second, Target)));
    platform::ExclusiveFile Reader;
    EXPECT_TRUE(platform::IsInUseError(Reader.Open(Target, platform::FileAccess::Read)));
  }
  {
    platform::ExclusiveFile Reader;
    ASSERT_EQ(Reader.Open(Target, platform::FileAccess::Read), 0);
    ReplacementFile Writer;
    EXPECT_TRUE(platform::IsInUseError(Open(Writer, Target)));
  }
  // A new name is claimed by the first; one that a program without claims takes meanwhile is
  // left to that program.
  const fs::path Fresh = Folder.Path() / "fresh";
  {
    ReplacementFile First;
    ASSERT_EQ(Open(First, Fresh), 0);
    ReplacementFile Second;
    EXPECT_TRUE(platform::IsInUseError(Open(Second, Fresh)));
    Put(First, "first");
    WriteFile(Fresh, "other program");
    EXPECT_TRUE(platform::IsNameTakenError(First.Commit()));
  }
  EXPECT_EQ(ReadFile(Fresh), "other program");
  EXPECT_EQ(ReadFile(Target), "old");
  EXPECT_EQ(Names(), (std::set<std::string>{"target", "fresh"}));
  ReplacementFile Later;
  EXPECT_EQ(Open(Later, Folder.Path() / "later"), 0) << "a claim ends with its operation";
}

TEST_P(ReplacementFileTest, ALinkIsFollowedOrReplacedAsAsked) {
  WriteFile(Target, "old");
  if (!filelinks::MakeLink(Target, Folder.Path() / "link")) GTEST_SKIP() << filelinks::NoLinks;
  fs::path Followed;
  ASSERT_EQ(platform::FollowedTarget(Folder.Path() / "link", Followed), 0);
  EXPECT_EQ(Followed, fs::canonical(Target));
  ASSERT_EQ(platform::FollowedTarget(Target, Followed), 0);
  EXPECT_EQ(Followed, Target);
  ReplacementFile Through;
  ASSERT_EQ(Open(Through, Folder.Path() / "link", TargetLink::Follow), 0);
  Put(Through, "through");
  ASSERT_EQ(Through.Commit(), 0);
  EXPECT_TRUE(filelinks::IsLink(Folder.Path() / "link"));
  EXPECT_EQ(ReadFile(Target), "through");
  ReplacementFile Over;
  ASSERT_EQ(Open(Over, Folder.Path() / "link", TargetLink::Replace), 0);
  Put(Over, "over");
  ASSERT_EQ(Over.Commit(), 0);
  EXPECT_FALSE(filelinks::IsLink(Folder.Path() / "link"));
  EXPECT_EQ(ReadFile(Folder.Path() / "link"), "over");
  EXPECT_EQ(ReadFile(Target), "through");
}

// What is no regular file is refused without being opened (a fifo would block), a link that
// leads nowhere and a missing folder as well; each says at which step.
TEST_P(ReplacementFileTest, WhatIsNoFileALinkToNothingOrAMissingFolderIsRefused) {
  fs::create_directory(Folder.Path() / "folder");
#ifndef _WIN32
  ASSERT_EQ(::mkfifo((Folder.Path() / "fifo").c_str(), 0600), 0);
  fs::create_symlink(Folder.Path() / "fifo", Folder.Path() / "to-fifo");
  fs::create_symlink("nothing", Folder.Path() / "dangling");
#endif
  ReplacementFile File;
  EXPECT_EQ(Open(File, Folder.Path() / "folder"), EISDIR);
  EXPECT_TRUE(platform::IsNotAFileError(Open(File, Windows ? "NUL" : "/dev/null")));
#ifndef _WIN32
  EXPECT_TRUE(platform::IsNotAFileError(Open(File, Folder.Path() / "fifo")));
  EXPECT_TRUE(platform::IsNotAFileError(Open(File, Folder.Path() / "to-fifo")));
  EXPECT_EQ(File.FailedStep(), platform::ReplacementStep::Target);
  EXPECT_TRUE(platform::IsDanglingLinkError(Open(File, Folder.Path() / "dangling")));
  fs::path LeadsTo;
  EXPECT_TRUE(platform::IsDanglingLinkError(platform::FollowedTarget(Folder.Path() / "dangling", LeadsTo)));
  EXPECT_EQ(LeadsTo, Folder.Path() / "nothing");
#endif
  EXPECT_EQ(Open(File, Folder.Path() / "missing" / "target"), ENOENT);
  const std::set<std::string> Left =
      Windows ? std::set<std::string>{"folder"} : std::set<std::string>{"folder", "fifo", "to-fifo", "dangling"};
  EXPECT_EQ(Names(), Left);
}

// A file its owner may write but not read is replaced, and keeps that mode; a folder the user may
// not write into fails when the content is made.
TEST_P(ReplacementFileTest, AWriteOnlyFileIsReplacedAndAFolderWithoutWriteAccessRefused) {
#ifdef _WIN32
  GTEST_SKIP() << "POSIX modes and a second user; Windows keeps access lists (see above)";
#else
  WriteFile(Target, "old");
  ASSERT_EQ(::chown(Folder.Path().c_str(), as_other_user::OtherUser, as_other_user::OtherUser), 0);
  ASSERT_EQ(::chown(Target.c_str(), as_other_user::OtherUser, as_other_user::OtherUser), 0);
  fs::permissions(Target, fs::perms::owner_write);
  EXPECT_EQ(as_other_user::RunAsOtherUser([&] {
              ReplacementFile File;
              return Open(File, Target) == 0 && File.Write("new", 3).Error == 0 && File.Commit() == 0 ? 0 : 1;
            }),
            0);
  EXPECT_EQ(ReadFile(Target), "new");
  EXPECT_EQ(fs::status(Target).permissions() & fs::perms::all, fs::perms::owner_write);
  const platform::PrivateTempFolder Closed;
  fs::permissions(Closed.Path(), fs::perms::owner_all | fs::perms::others_exec | fs::perms::others_read);
  EXPECT_EQ(as_other_user::RunAsOtherUser([&] {
              ReplacementFile File;
              const int Error = Open(File, Closed.Path() / "new");
              return Error == EACCES && File.FailedStep() == platform::ReplacementStep::Content ? 0 : 1;
            }),
            0);
#endif
}

INSTANTIATE_TEST_SUITE_P(Naming, ReplacementFileTest,
                         ::testing::Values(TemporaryNaming::UnnamedFirst, TemporaryNaming::Named),
                         [](const auto& Info) {
                           return Info.param == TemporaryNaming::Named ? std::string("Named") : std::string("Unnamed");
                         });

}  // namespace
