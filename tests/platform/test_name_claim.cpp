#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/NameClaim.h"
#include "platform/PrivateTempFolder.h"
#include "platform/Utf16.h"

namespace fs = std::filesystem;
using platform::NameClaim;

namespace {

#ifdef _WIN32
constexpr bool Windows = true;
#else
constexpr bool Windows = false;
#endif

class NameClaimTest : public ::testing::Test {
 protected:
  fs::path In(const std::u16string& Name) const { return Folder.Path() / platform::ToPath(Name); }
  platform::PrivateTempFolder Folder;
};

TEST_F(NameClaimTest, ANameIsClaimedOnceUnderEverySpellingOfItsFolder) {
  NameClaim First;
  ASSERT_EQ(First.Claim(In(u"new.bin")), 0);
  NameClaim Second;
  EXPECT_EQ(Second.Claim(In(u"new.bin")), EBUSY);
  EXPECT_EQ(Second.Claim(Folder.Path() / "." / "new.bin"), EBUSY);
  const fs::path Previous = fs::current_path();
  fs::current_path(Folder.Path());
  EXPECT_EQ(Second.Claim("new.bin"), EBUSY);
  fs::current_path(Previous);
  EXPECT_EQ(Second.Claim(In(u"other.bin")), 0);
  First.Release();
  NameClaim Third;
  EXPECT_EQ(Third.Claim(In(u"new.bin")), 0) << "a released claim is free";
}

// Claimants that come and go at once: the last claim of one takes the claim folder away while
// another makes its claim in it, which is granted all the same.
TEST_F(NameClaimTest, ClaimsThatComeAndGoAtOnceAreAllGranted) {
  std::atomic<int> Refused{0};
  std::atomic<int> Error{0};
  std::vector<std::thread> Claimants;
  for (char16_t Letter : std::u16string(u"abcd"))
    Claimants.emplace_back([&, Letter] {
      for (int Round = 0; Round < 100; ++Round) {
        NameClaim Claim;
        if (const int Code = Claim.Claim(In(std::u16string(1, Letter) + u".bin")); Code != 0) {
          ++Refused;
          Error = Code;
        }
      }
    });
  for (std::thread& Claimant : Claimants) Claimant.join();
  EXPECT_EQ(Refused, 0) << "the last refusal: " << std::strerror(Error);
}

// NTFS compares names without case, beyond ASCII too; the file systems under Linux compare bytes.
TEST_F(NameClaimTest, NamesThatDifferInCaseAreOneOnWindows) {
  NameClaim First;
  ASSERT_EQ(First.Claim(In(u"Ärger-Σ.bin")), 0);
  for (const char16_t* Other : {u"ärger-σ.bin", u"ÄRGER-Σ.BIN"}) {
    NameClaim Second;
    EXPECT_EQ(Second.Claim(In(Other)), Windows ? EBUSY : 0) << platform::ToUtf8(Other);
  }
}

// No claim is granted unchecked: a name whose folder cannot be looked at is refused.
TEST_F(NameClaimTest, ANameInAMissingFolderIsRefused) {
  NameClaim Claim;
  EXPECT_EQ(Claim.Claim(In(u"missing/new.bin")), ENOENT);
}

}  // namespace
