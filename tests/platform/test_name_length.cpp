#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/NameLength.h"
#include "platform/PrivateTempFolder.h"
#include "platform/Utf16.h"

namespace fs = std::filesystem;
using platform::IsNameTooLong;

namespace {

#ifdef _WIN32
constexpr bool Windows = true;
#else
constexpr bool Windows = false;
#endif

class NameLengthTest : public ::testing::Test {
 protected:
  // Name in the folder; on Windows as a "\\?\" path, which MAX_PATH does not bind.
  fs::path In(const std::u16string& Name) const {
    const fs::path Path = Folder.Path() / platform::ToPath(Name);
    return Windows ? fs::path(L"\\\\?\\" + Path.wstring()) : Path;
  }
  platform::PrivateTempFolder Folder;
};

// A part of a name may have 255 of what the file system counts: bytes of UTF-8 under Linux,
// UTF-16 code units on Windows (NTFS; wine reports the same 255 for its host's file systems,
// which count bytes, so there a name of 100 CJK characters passes the check and fails to open).
TEST_F(NameLengthTest, APartMayHave255OfWhatTheFileSystemCounts) {
  EXPECT_FALSE(IsNameTooLong(In(std::u16string(255, u'a'))));
  EXPECT_TRUE(IsNameTooLong(In(std::u16string(256, u'a'))));
  EXPECT_TRUE(IsNameTooLong(In(std::u16string(256, u'a') + u"/file")));
  EXPECT_EQ(IsNameTooLong(In(std::u16string(100, u'長'))), !Windows);  // 100 code units, 300 bytes
  EXPECT_FALSE(IsNameTooLong(In(std::u16string(127, u'ä'))));          // 254 bytes
}

// The whole path: PATH_MAX (4096 bytes) under Linux; on Windows MAX_PATH, 259 code units of the
// full path with its closing null, as no program here is made long-path aware, and 32767 for a
// "\\?\" path.
TEST_F(NameLengthTest, TheWholePathHasTheSystemsLimit) {
  fs::path Deep = Folder.Path();
  while (Deep.native().size() < 300) Deep /= std::u16string(40, u'd');
  EXPECT_EQ(IsNameTooLong(Deep / "file"), Windows);
  while (Deep.native().size() < 4100) Deep /= std::u16string(200, u'd');
  EXPECT_TRUE(IsNameTooLong(Deep / "file"));
#ifdef _WIN32
  const std::u16string Fits(259 - Folder.Path().native().size() - 1, u'f');
  EXPECT_FALSE(IsNameTooLong(Folder.Path() / Fits));
  EXPECT_TRUE(IsNameTooLong(Folder.Path() / (Fits + u"x")));
  // A relative name counts with the current folder.
  const fs::path Previous = fs::current_path();
  fs::current_path(Folder.Path());
  EXPECT_FALSE(IsNameTooLong(Fits));
  EXPECT_TRUE(IsNameTooLong(Fits + u"x"));
  fs::current_path(Previous);
  const fs::path Verbatim = L"\\\\?\\" + fs::absolute(Folder.Path() / std::u16string(200, u'd')).native();
  EXPECT_FALSE(IsNameTooLong(Verbatim / std::u16string(200, u'e') / "file"));
#endif
}

}  // namespace
