#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <thread>

#include "platform/MappedOutput.h"
#include "platform/PositionalIo.h"
#include "platform/PrivateTempFolder.h"
#include "support/FileBytes.h"

namespace {

class MappedOutputTest : public ::testing::Test {
 protected:
  // Opened as the system opens files, shared with the readers of Content().
  void SetUp() override {
#ifdef _WIN32
    Handle = ::_wopen((Folder.Path() / "out").c_str(), _O_RDWR | _O_CREAT | _O_TRUNC | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
    Handle = ::open((Folder.Path() / "out").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
#endif
  }
  void TearDown() override { ::close(Handle); }
  std::string Content() const { return filebytes::ReadFile(Folder.Path() / "out"); }

  platform::PrivateTempFolder Folder;
  int Handle = -1;
};

TEST_F(MappedOutputTest, ThreadsCopyTheirPartsIntoTheFileOfTheGivenSize) {
  const std::string Parts[2] = {std::string(40000, 'a'), std::string(60000, 'b')};
  {
    platform::MappedOutput Output;
    ASSERT_EQ(Output.Open(Handle, 100000), 0);
    std::thread Second([&] { EXPECT_EQ(Output.CopyInto(40000, Parts[1].data(), Parts[1].size()), 0); });
    EXPECT_EQ(Output.CopyInto(0, Parts[0].data(), Parts[0].size()), 0);
    Second.join();
  }
  EXPECT_EQ(Content(), Parts[0] + Parts[1]);
}

// The file cut short behind the mapping's back: the copy past its end fails instead of the
// process, and the pages still there take copies as before.
TEST_F(MappedOutputTest, APageTheSystemCannotProvideFailsTheCopyNotTheProcess) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows refuses to cut a mapped file short (ERROR_USER_MAPPED_FILE); wine cuts it and keeps "
                  "the pages";
#endif
  platform::MappedOutput Output;
  ASSERT_EQ(Output.Open(Handle, 3 * 4096), 0);
  ASSERT_EQ(platform::SetHandleSize(Handle, 4096), 0);
  const std::string Data(100, 'x');
  EXPECT_EQ(Output.CopyInto(2 * 4096, Data.data(), Data.size()), EIO);
  EXPECT_EQ(Output.CopyInto(8, Data.data(), Data.size()), 0);
  EXPECT_EQ(Content().substr(8, 100), Data);
}

}  // namespace
