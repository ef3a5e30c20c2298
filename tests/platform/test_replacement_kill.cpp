#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/PrivateTempFolder.h"
#include "platform/ReplacementFile.h"
#include "platform/Utf16.h"
#include "support/ChildProcess.h"
#include "support/FileBytes.h"

namespace fs = std::filesystem;
using platform::TemporaryNaming;

namespace {

#ifdef _WIN32
constexpr const char* WriterName = "platform_replacement_writer.exe";
#else
constexpr const char* WriterName = "platform_replacement_writer";
#endif

// A writer killed while its content is half written leaves nothing in the folder, neither over an
// existing file nor under a new name, and its claims end with it. Windows removes the content,
// marked for deletion on close, when the system closes the dead process's handles (wine's server
// does alike); on POSIX only an unnamed file vanishes so, a named one stays for the signal cleanup
// a killed process never runs.
class ReplacementKillTest : public ::testing::TestWithParam<TemporaryNaming> {
 protected:
  // Starts a writer of new content for Target and kills it once it writes.
  void KillWriterOf(const fs::path& Target) {
    TChildProcess Writer(ProgramFolder() / WriterName, GetParam() == TemporaryNaming::Named ? "named" : "unnamed");
    ASSERT_TRUE(Writer.Started());
    Writer.Send(platform::ToUtf8(platform::FromPath(Target)));
    ASSERT_EQ(Writer.ReadLine(), "writing");
    Writer.Kill();
  }
  std::set<fs::path> Names() const {
    std::set<fs::path> Result;
    for (const auto& Entry : fs::directory_iterator(Folder.Path())) Result.insert(Entry.path().filename());
    return Result;
  }

  platform::PrivateTempFolder Folder;
};

TEST_P(ReplacementKillTest, AKilledWriterLeavesTheOldFileAndNothingElse) {
  const fs::path Target = Folder.Path() / "target";
  filebytes::WriteFile(Target, "old content");
  KillWriterOf(Target);
  EXPECT_EQ(Names(), std::set<fs::path>{"target"});
  EXPECT_EQ(filebytes::ReadFile(Target), "old content");
  platform::ReplacementFile Next;
  EXPECT_EQ(Next.Open(Target, platform::TargetLink::Follow, GetParam()), 0) << "the dead writer's hold ended";
}

TEST_P(ReplacementKillTest, AKilledWriterOfANewNameLeavesNothingAndGivesUpItsClaim) {
  const fs::path Target = Folder.Path() / u8"neu-ä-日本.bin";
  KillWriterOf(Target);
  EXPECT_TRUE(Names().empty());
  platform::ReplacementFile Next;
  EXPECT_EQ(Next.Open(Target, platform::TargetLink::Follow, GetParam()), 0) << "the dead writer's claim ended";
}

#ifdef _WIN32
INSTANTIATE_TEST_SUITE_P(Naming, ReplacementKillTest,
                         ::testing::Values(TemporaryNaming::UnnamedFirst, TemporaryNaming::Named),
                         [](const auto& Info) {
                           return Info.param == TemporaryNaming::Named ? std::string("Named") : std::string("Unnamed");
                         });
#else
INSTANTIATE_TEST_SUITE_P(Naming, ReplacementKillTest, ::testing::Values(TemporaryNaming::UnnamedFirst),
                         [](const auto&) { return std::string("Unnamed"); });
#endif

}  // namespace
