#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/FileIdentity.h"

namespace {

namespace fs = std::filesystem;

class FileIdentity : public testing::Test {
 protected:
  void SetUp() override {
    Dir = fs::temp_directory_path() / ("sealwise_identity_" + std::to_string(::getpid()));
    fs::create_directories(Dir / "sub");
    std::ofstream(Dir / "a.txt") << "a";
    std::ofstream(Dir / "b.txt") << "a";
  }
  void TearDown() override { fs::remove_all(Dir); }
  fs::path Dir;
};

TEST_F(FileIdentity, OneFileUnderEverySpelling) {
  EXPECT_TRUE(platform::IsSameFile(Dir / "a.txt", Dir / "a.txt"));
  EXPECT_TRUE(platform::IsSameFile(Dir / "a.txt", Dir / "sub" / ".." / "." / "a.txt"));
  fs::create_symlink(Dir / "a.txt", Dir / "link");
  EXPECT_TRUE(platform::IsSameFile(Dir / "link", Dir / "a.txt"));
  fs::create_hard_link(Dir / "a.txt", Dir / "hard");
  EXPECT_TRUE(platform::IsSameFile(Dir / "a.txt", Dir / "hard"));
  const fs::path Previous = fs::current_path();
  fs::current_path(Dir / "sub");
  EXPECT_TRUE(platform::IsSameFile("../a.txt", Dir / "a.txt"));
  fs::current_path(Previous);
}

TEST_F(FileIdentity, DifferentOrMissingFilesAreNotTheSame) {
  EXPECT_FALSE(platform::IsSameFile(Dir / "a.txt", Dir / "b.txt"));  // equal content, two files
  EXPECT_FALSE(platform::IsSameFile(Dir / "a.txt", Dir / "none"));
  EXPECT_FALSE(platform::IsSameFile(Dir / "none", Dir / "none"));
  fs::create_symlink(Dir / "none", Dir / "dangling");
  EXPECT_FALSE(platform::IsSameFile(Dir / "dangling", Dir / "dangling"));
}

}  // namespace
