/*
 * Exercises TAtomicOutput directly, without starting the tool. Put writes through the output's
 * content handle, and the target name shows those bytes once Commit returns true. Each test then
 * compares the target's bytes and the folder's names, so that a refused or rejected output is seen
 * to leave no trace.
 */
#include <gtest/gtest.h>

#include <span>
#include <string>

#include "CliTestSupport.h"
#include "cli/AtomicOutput.h"
#include "cli/CliErrors.h"
#include "platform/PositionalIo.h"

using namespace cli_test;

namespace {

void Put(TAtomicOutput& Output, const std::string& Content) {
  ASSERT_EQ(
      platform::WriteAllAt(Output.Content().Handle, Content.data(), static_cast<std::int64_t>(Content.size()), 0).Error,
      0);
}

TEST(AtomicOutputTest, TheOutputCheckJudgesTheHeadAndItsNoKeepsTheOldOutput) {
  TScratchFolder Folder;
  WriteFile(Folder / "out", "old output");
  const std::string Content = PatternBytes(10000);
  // The order matters: the rejected round must leave "old output" in place for its own check,
  // while the accepted round replaces it for good.
  for (bool Verdict : {false, true}) {
    SCOPED_TRACE(Verdict);
    TAtomicOutput Output(Folder / "out");
    std::string Head;
    Put(Output, Content);
    EXPECT_EQ(Output.Commit([&](std::span<const std::uint8_t> Seen) {
      Head.assign(Seen.begin(), Seen.end());
      return Verdict;
    }),
              Verdict);
    EXPECT_EQ(Head, Content.substr(0, OutputCheckHeadSize));
    EXPECT_EQ(ReadFile(Folder / "out"), Verdict ? Content : "old output");
    EXPECT_EQ(Folder.Names(), std::set<std::string>{"out"});
  }
}

TEST(AtomicOutputTest, ASecondOperationOnOneOutputIsRefused) {
  TScratchFolder Folder;
  WriteFile(Folder / "old", "old output");
  {
    TAtomicOutput First(Folder / "old");
    EXPECT_THROW(
        {
          try {
            TAtomicOutput Second(Folder / "old");
          } catch (const TRefusal& Refused) {
            // EXPECT_THROW looks at the type alone, so the text is checked here and the exception
            // passed on.
            EXPECT_NE(std::string(Refused.what()).find("in use by another operation"), std::string::npos);
            throw;
          }
        },
        TRefusal);
  }
  // A new name is claimed by the first; if another program takes it meanwhile, it keeps it.
  TAtomicOutput First(Folder / "new");
  EXPECT_THROW(TAtomicOutput Second(Folder / "new"), TRefusal);
  Put(First, "first");
  WriteFile(Folder / "new", "other program");
  EXPECT_THROW(First.Commit({}), TRefusal);
  EXPECT_EQ(ReadFile(Folder / "new"), "other program");
  EXPECT_EQ(ReadFile(Folder / "old"), "old output");
  // First is still alive here, so the refused Commit itself, not the destructor, must have left no
  // third name.
  EXPECT_EQ(Folder.Names(), (std::set<std::string>{"old", "new"}));
}

}  // namespace
