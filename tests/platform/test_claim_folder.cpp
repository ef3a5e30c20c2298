// Where claims are kept on POSIX: $XDG_RUNTIME_DIR or the temporary folder, only while the folder
// is the user's own.
#include <gtest/gtest.h>

#ifdef _WIN32

TEST(ClaimFolder, IsTheUsersOwn) {
  GTEST_SKIP() << "Windows: the claim folder's access list is checked by test_name_claim's claims; no runtime folder";
}

#else

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/NameClaim.h"
#include "platform/PrivateTempFolder.h"
#include "platform/ReplacementFile.h"

namespace fs = std::filesystem;

namespace {

// Claims kept in folders of the test's own, through XDG_RUNTIME_DIR and TMPDIR.
class ClaimFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("XDG_RUNTIME_DIR", Runtime.Path().c_str(), 1);
    ::setenv("TMPDIR", Temporary.Path().c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("XDG_RUNTIME_DIR");
    ::unsetenv("TMPDIR");
  }
  std::string ClaimFolderIn(const platform::PrivateTempFolder& Base) const {
    return (Base.Path() / ("sealwise-claims-" + std::to_string(::getuid()))).string();
  }

  platform::PrivateTempFolder Runtime;
  platform::PrivateTempFolder Temporary;
  platform::PrivateTempFolder Outputs;
};

TEST_F(ClaimFolderTest, AClaimIsHeldInTheUsersRuntimeFolderUntilReleased) {
  EXPECT_EQ(platform::ClaimFolderName(), ClaimFolderIn(Runtime));
  platform::NameClaim First;
  ASSERT_EQ(First.Claim(Outputs.Path() / "new"), 0);
  struct stat Info {};
  ASSERT_EQ(::lstat(ClaimFolderIn(Runtime).c_str(), &Info), 0);
  EXPECT_EQ(Info.st_mode & 07777, 0700u);
  platform::NameClaim Second;
  EXPECT_EQ(Second.Claim(Outputs.Path() / "new"), EBUSY);
  First.Release();
  EXPECT_EQ(Second.Claim(Outputs.Path() / "new"), 0);
  Second.Release();
  EXPECT_FALSE(fs::exists(ClaimFolderIn(Runtime))) << "the folder goes with its last claim";
}

// A runtime folder that is not the user's own is not used: the claims go to the temporary folder.
TEST_F(ClaimFolderTest, ARuntimeFolderOthersMayChangeIsPassedOver) {
  fs::permissions(Runtime.Path(), fs::perms::all);
  EXPECT_EQ(platform::ClaimFolderName(), ClaimFolderIn(Temporary));
  platform::NameClaim Claim;
  EXPECT_EQ(Claim.Claim(Outputs.Path() / "new"), 0);
  EXPECT_TRUE(fs::exists(ClaimFolderIn(Temporary)));
}

// Whatever else stands under the claim folder's name refuses every claim, and a new output with
// it; nothing is written.
TEST_F(ClaimFolderTest, AClaimFolderThatIsNotTheUsersOwnRefusesEveryClaim) {
  const std::string Folder = ClaimFolderIn(Runtime);
  const std::function<void()> Squatters[] = {
      [&] {
        fs::create_directory(Folder);
        fs::permissions(Folder, fs::perms::owner_all);
        ASSERT_EQ(::chown(Folder.c_str(), 65534, 65534), 0) << "another user's folder";
      },
      [&] {
        fs::create_directory(Outputs.Path() / "elsewhere");
        fs::permissions(Outputs.Path() / "elsewhere", fs::perms::owner_all);
        fs::create_directory_symlink(Outputs.Path() / "elsewhere", Folder);
      },
      [&] {
        fs::create_directory(Folder);
        fs::permissions(Folder, fs::perms::owner_all | fs::perms::others_all);
      },
      [&] { std::ofstream(Folder) << "a file"; },
  };
  for (std::size_t Case = 0; Case < std::size(Squatters); ++Case) {
    SCOPED_TRACE(Case);
    Squatters[Case]();
    platform::NameClaim Claim;
    EXPECT_TRUE(platform::IsClaimFolderError(Claim.Claim(Outputs.Path() / "new")));
    platform::ReplacementFile Output;
    EXPECT_TRUE(platform::IsClaimFolderError(Output.Open(Outputs.Path() / "new")));
    EXPECT_FALSE(fs::exists(Outputs.Path() / "new"));
    fs::remove_all(Folder);
  }
}

}  // namespace

#endif
