/*
 * Checks that platform::IsSameFile compares the files behind two paths, not their spelling or
 * content. Each test gets a fresh private folder with two files and a subfolder, and reaches them
 * through dots, relative paths, hard links and symbolic links.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/FileIdentity.h"
#include "platform/PrivateTempFolder.h"
#include "support/FileBytes.h"
#include "support/FileLinks.h"

namespace {

namespace fs = std::filesystem;

class FileIdentity : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(Dir / "sub");
    filebytes::WriteFile(Dir / "a.txt", "a");
    // The same content as a.txt, so a comparison by bytes would wrongly find them equal.
    filebytes::WriteFile(Dir / "b.txt", "a");
  }
  platform::PrivateTempFolder Temporary;
  const fs::path Dir = Temporary.Path();
};

TEST_F(FileIdentity, OneFileUnderEverySpelling) {
  EXPECT_TRUE(platform::IsSameFile(Dir / "a.txt", Dir / "a.txt"));
  EXPECT_TRUE(platform::IsSameFile(Dir / "a.txt", Dir / "sub" / ".." / "." / "a.txt"));
  fs::create_hard_link(Dir / "a.txt", Dir / "hard");
  EXPECT_TRUE(platform::IsSameFile(Dir / "a.txt", Dir / "hard"));
  // The current folder belongs to the whole process, so it is put back before other tests run and
  // before the temporary folder is removed.
  const fs::path Previous = fs::current_path();
  fs::current_path(Dir / "sub");
  EXPECT_TRUE(platform::IsSameFile("../a.txt", Dir / "a.txt"));
  fs::current_path(Previous);
#ifdef _WIN32
  // Names compare without case on NTFS, and so on wine.
  EXPECT_TRUE(platform::IsSameFile(Dir / "A.TXT", Dir / "a.txt"));
#endif
}

TEST_F(FileIdentity, DifferentOrMissingFilesAreNotTheSame) {
  EXPECT_FALSE(platform::IsSameFile(Dir / "a.txt", Dir / "b.txt"));  // equal content, two files
  EXPECT_FALSE(platform::IsSameFile(Dir / "a.txt", Dir / "none"));
  // Even one identical path is not the same file when nothing exists there.
  EXPECT_FALSE(platform::IsSameFile(Dir / "none", Dir / "none"));
}

TEST_F(FileIdentity, ALinkIsTheFileItPointsToAndADanglingOneNoFile) {
  if (!filelinks::MakeLink(Dir / "a.txt", Dir / "link")) GTEST_SKIP() << filelinks::NoLinks;
  EXPECT_TRUE(platform::IsSameFile(Dir / "link", Dir / "a.txt"));
  // An assertion rather than a skip, since the first link has shown that links can be made here.
  ASSERT_TRUE(filelinks::MakeLink(Dir / "none", Dir / "dangling"));
  EXPECT_FALSE(platform::IsSameFile(Dir / "dangling", Dir / "dangling"));
}

}  // namespace
